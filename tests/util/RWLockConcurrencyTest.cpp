// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "util/RWLock.h"

// Writers nest their sections; readers must never see a half-updated pair.
TEST(RWLockConcurrency, NestedWritersAndReadersKeepPairsConsistent) {
  hibiki::RWLock lock;
  long a = 0, b = 0;
  std::vector<std::thread> threads;
  for (int w = 0; w < 2; ++w)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        hibiki::RWLock::WriteGuard outer(lock);
        ++a;
        // The pair is unequal from here until ++b. The thread already writing must get both inner
        // guards without waiting for itself, and no reader may enter meanwhile.
        hibiki::RWLock::WriteGuard inner(lock);
        hibiki::RWLock::ReadGuard read(lock);
        ++b;
      }
    });
  // Only the reader thread changes this, and it is read after the joins.
  long mismatches = 0;
  threads.emplace_back([&] {
    for (int i = 0; i < 20000; ++i) {
      hibiki::RWLock::ReadGuard g(lock);
      if (a != b) ++mismatches;
    }
  });
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches, 0);
  // Two writers of 20000 rounds each.
  EXPECT_EQ(a, 40000);
  EXPECT_EQ(b, 40000);
}
