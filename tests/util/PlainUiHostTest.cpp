// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "util/PlainUiHost.h"

// Checks the host that stands in for a window system: work posted from another thread, timers, and
// messages with their answers. Nothing posted or timed runs by itself; the test has to turn the
// loop with RunUntil or RunFor.
TEST(PlainUiHost, PostedWorkRunsOnTheLoopThread) {
  hibiki::PlainUiHost host;
  host.SetQuiet(true);
  std::thread::id ranOn;
  std::thread poster([&] { host.RunOnUiThread([&] { ranOn = std::this_thread::get_id(); }); });
  // The poster has ended before the loop starts, so the work must wait in the host until RunUntil
  // picks it up.
  poster.join();
  EXPECT_TRUE(host.RunUntil([&] { return ranOn != std::thread::id{}; }, 1000));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(PlainUiHost, TimersRepeatOrFireOnce) {
  hibiki::PlainUiHost host;
  int repeating = 0, oneShot = 0;
  auto t1 = host.CreateTimer(5, false, [&] { ++repeating; });
  auto t2 = host.CreateTimer(5, true, [&] { ++oneShot; });
  t1->SetEnabled(true);
  t2->SetEnabled(true);
  // Both timers have the same interval, so by the third repeat the one-shot timer has had its turn
  // and switched itself off.
  host.RunUntil([&] { return repeating >= 3; }, 2000);
  EXPECT_GE(repeating, 3);
  EXPECT_EQ(oneShot, 1);
  EXPECT_FALSE(t2->Enabled());
  t1.reset();  // a destroyed timer never fires again
  host.RunFor(20);
}

TEST(PlainUiHost, RecordsMessagesAndAnswersConfirmations) {
  hibiki::PlainUiHost host;
  host.SetQuiet(true);
  host.ShowMessage("one", "Hibiki");
  host.SetConfirmAnswer(hibiki::Confirm::No);
  EXPECT_EQ(host.AskConfirmation("two", "Hibiki", false), hibiki::Confirm::No);
  // Questions are recorded in the same list as plain messages.
  ASSERT_EQ(host.Messages().size(), 2u);
  EXPECT_EQ(host.Messages()[1], "two");
}
