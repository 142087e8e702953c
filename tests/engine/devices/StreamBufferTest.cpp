// SPDX-License-Identifier: GPL-3.0-or-later
// The two-half streaming buffer and its notification rule.
#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

#include "engine/devices/StreamBuffer.h"

namespace hibiki {
namespace {

using namespace std::chrono_literals;

std::vector<uint8_t> Bytes(uint32_t n, uint8_t value) { return std::vector<uint8_t>(n, value); }

TEST(StreamNotifyLogic, AlternatesHalvesWithOffsetsOfA76800ByteWave) {
  StreamNotifyLogic logic;
  std::string trace;
  // Play from 0: the start event asks for the second half.
  auto r = logic.OnEvent(StreamEvent::Start, 76800, 0, 38400, trace);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->offset, 38400u);
  EXPECT_EQ(r->length, 38400u);
  EXPECT_EQ(trace, "先頭位置にやってきた:HalfLen( 38400),ReadPos(     0),WritePos( 38400),Flag(1)");
  r = logic.OnEvent(StreamEvent::Middle, 76800, 38400, 0, trace);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->offset, 0u);
  EXPECT_EQ(r->length, 38400u);
  EXPECT_EQ(trace, "中央位置にやってきた:HalfLen( 38400),ReadPos( 38400),WritePos(     0)mFlag(0)");
}

TEST(StreamNotifyLogic, DropsRepeatedAndLateEvents) {
  StreamNotifyLogic logic;
  std::string trace;
  EXPECT_TRUE(logic.OnEvent(StreamEvent::Start, 1000, 0, 500, trace));
  // A second start without a middle event in between is ignored.
  EXPECT_FALSE(logic.OnEvent(StreamEvent::Start, 1000, 10, 500, trace));
  // A middle event that arrives while the cursor is still in the first half.
  EXPECT_FALSE(logic.OnEvent(StreamEvent::Middle, 1000, 499, 500, trace));
  EXPECT_TRUE(logic.OnEvent(StreamEvent::Middle, 1000, 500, 0, trace));
  // A start event that arrives when the cursor is already in the second half.
  EXPECT_FALSE(logic.OnEvent(StreamEvent::Start, 1000, 501, 0, trace));
  // Stop re-arms the start event.
  EXPECT_FALSE(logic.OnEvent(StreamEvent::Stop, 1000, 501, 0, trace));
  EXPECT_EQ(trace, "停止命令");
  EXPECT_TRUE(logic.ExpectStart());
}

TEST(StreamBuffer, WriteWrapsPastTheEndIntoBothParts) {
  StreamBuffer buf(16, 4);
  buf.Write(0, Bytes(16, 0xAA).data(), 16);
  buf.Play();
  std::vector<uint8_t> out(8);
  ASSERT_EQ(buf.Read(out.data(), 8, 0ms), 8u);  // first half; the second is handed out
  std::vector<uint8_t> src(8);
  std::iota(src.begin(), src.end(), 1);
  ASSERT_TRUE(buf.Write(12, src.data(), 8));    // bytes 12..15, then 0..3
  EXPECT_EQ(buf.Read(out.data(), 8, 0ms), 0u);  // half of the second half written so far
  ASSERT_TRUE(buf.Write(8, Bytes(4, 0xBB).data(), 4));
  ASSERT_EQ(buf.Read(out.data(), 8, 0ms), 8u);
  EXPECT_EQ(out, (std::vector<uint8_t>{0xBB, 0xBB, 0xBB, 0xBB, 1, 2, 3, 4}));
  // The first half, handed out in turn, kept the wrapped part at its start.
  ASSERT_TRUE(buf.Write(4, Bytes(4, 0xCC).data(), 4));
  ASSERT_TRUE(buf.Write(4, Bytes(4, 0xCC).data(), 4));
  ASSERT_EQ(buf.Read(out.data(), 8, 0ms), 8u);
  EXPECT_EQ(out, (std::vector<uint8_t>{5, 6, 7, 8, 0xCC, 0xCC, 0xCC, 0xCC}));
}

TEST(StreamBuffer, RefusesWritesOutsideTheBuffer) {
  StreamBuffer buf(16, 4);
  const auto b = Bytes(17, 1);
  EXPECT_FALSE(buf.Write(16, b.data(), 1));
  EXPECT_FALSE(buf.Write(0, b.data(), 17));
  EXPECT_TRUE(buf.Write(15, b.data(), 16));
}

TEST(StreamBuffer, EventsFollowTheCursorAndAHalfIsNeverReplayed) {
  StreamBuffer buf(16, 4);
  buf.Write(0, Bytes(8, 1).data(), 8);
  buf.Write(8, Bytes(8, 2).data(), 8);
  buf.Play();
  std::vector<uint8_t> out(12);
  // Enters the first half (start event) which hands out the second half; the
  // second half is then not played until it has been written again.
  EXPECT_EQ(buf.Read(out.data(), 12, 0ms), 8u);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
  StreamEvent e{};
  ASSERT_TRUE(buf.WaitEvent(e, 0ms));
  EXPECT_EQ(e, StreamEvent::Start);
  EXPECT_FALSE(buf.WaitEvent(e, 0ms));
  uint32_t play = 0, write = 0;
  buf.Cursors(play, write);
  EXPECT_EQ(play, 8u);
  buf.Write(8, Bytes(8, 3).data(), 8);
  EXPECT_EQ(buf.Read(out.data(), 12, 0ms), 8u);
  EXPECT_EQ(out, (std::vector<uint8_t>{3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0}));
  ASSERT_TRUE(buf.WaitEvent(e, 0ms));
  EXPECT_EQ(e, StreamEvent::Middle);
  buf.Stop();
  ASSERT_TRUE(buf.WaitEvent(e, 0ms));
  EXPECT_EQ(e, StreamEvent::Stop);
  EXPECT_FALSE(buf.IsPlaying());
  EXPECT_EQ(buf.Read(out.data(), 4, 0ms), 0u);
}

TEST(StreamBuffer, SizeRoundsToWholeFramesPerHalf) {
  StreamBuffer buf(76803, 4);
  EXPECT_EQ(buf.Size(), 76800u);
  EXPECT_EQ(buf.HalfSize(), 38400u);
}

// A writer thread refills on the events while a reader drains: the reader sees
// every refill once, in order.
TEST(StreamBuffer, ThreadedRefillKeepsOrder) {
  constexpr uint32_t kHalf = 64;
  StreamBuffer buf(2 * kHalf, 4);
  buf.Write(0, Bytes(kHalf, 0).data(), kHalf);
  buf.Write(kHalf, Bytes(kHalf, 0).data(), kHalf);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    StreamNotifyLogic logic;
    uint8_t next = 1;
    std::string trace;
    while (!done) {
      StreamEvent e{};
      if (!buf.WaitEvent(e, 10ms)) continue;
      uint32_t play = 0, write = 0;
      buf.Cursors(play, write);
      if (auto r = logic.OnEvent(e, buf.Size(), play, write, trace)) {
        buf.Write(r->offset, Bytes(r->length, next).data(), r->length);
        ++next;
      }
    }
  });
  buf.Play();
  std::vector<uint8_t> all;
  std::vector<uint8_t> chunk(24);
  int stalls = 0;
  while (all.size() < 60 * kHalf && stalls < 10) {
    const uint32_t n = buf.Read(chunk.data(), 24, 1000ms);
    if (n == 0) ++stalls;
    all.insert(all.end(), chunk.begin(), chunk.begin() + n);
  }
  done = true;
  buf.Close();
  writer.join();
  // First half of silence, then halves 1, 2, 3, … each exactly once.
  for (size_t i = 0; i < all.size(); ++i) {
    const auto want = static_cast<uint8_t>(i / kHalf);
    ASSERT_EQ(all[i], want) << "byte " << i;
  }
}

}  // namespace
}  // namespace hibiki
