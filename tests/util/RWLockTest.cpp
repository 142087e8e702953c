// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "util/RWLock.h"

using hibiki::RWLock;

TEST(RWLock, WriterMayReenterAndRead) {
  RWLock lock;
  lock.BeginWrite();
  lock.BeginWrite();
  lock.BeginRead();
  EXPECT_TRUE(lock.IsWriter());
  lock.EndRead();
  lock.EndWrite();
  // Two BeginWrite calls need two EndWrite calls; the first one ends just the inner section.
  EXPECT_TRUE(lock.IsWriter());
  lock.EndWrite();
  EXPECT_FALSE(lock.IsWriter());

  // Released for good: another thread can now write.
  std::thread other([&] { RWLock::WriteGuard g(lock); });
  other.join();
}

TEST(RWLock, ReadersShareWritersExclude) {
  RWLock lock;
  lock.BeginRead();
  std::atomic<bool> readerIn{false};
  std::thread reader([&] {
    RWLock::ReadGuard g(lock);
    readerIn = true;
  });
  // The join returns only if the second reader got in beside the read lock still held here.
  reader.join();
  EXPECT_TRUE(readerIn);

  std::atomic<bool> writerIn{false};
  std::thread writer([&] {
    RWLock::WriteGuard g(lock);
    writerIn = true;
  });
  // Gives the writer time to enter wrongly. A thread that starts late cannot make a correct lock
  // fail here.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(writerIn) << "a writer entered while a reader held the lock";
  lock.EndRead();
  writer.join();
  EXPECT_TRUE(writerIn);
}
