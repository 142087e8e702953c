// SPDX-License-Identifier: GPL-3.0-or-later
// The Kagura adapter over the stand-in library: end of song, fade guard, track
// display and key events, information messages.

#include <gtest/gtest.h>

#include <vector>

#include "SpineFixture.h"
#include "engine/driver/SndDrv.h"
#include "records/Visual.h"
#include "records/VisualSink.h"

namespace hibiki::test {
namespace {

// Records the channels in call order, so a test can compare whole sequences. The two stream
// methods stay empty because only key events are looked at, and the velocity is checked at the
// moment of the call.
struct KeySink : IVisualSink {
  std::vector<int> keyOns;
  std::vector<int> keyOffs;
  void Update(uint32_t, DriverMode, bool, bool, int, const int16_t*, size_t, size_t,
              size_t) override {}
  void FeedSpectrum(const int16_t*, size_t, size_t, size_t) override {}
  void KeyOn(int channel, int velocity) override {
    keyOns.push_back(channel);
    EXPECT_EQ(velocity, 0x7F);  // low byte of the library's value
  }
  void KeyOff(int channel) override { keyOffs.push_back(channel); }
};

using KaguraAdapterTest = SpineFixture;

// The poll that sees the end flag stops the song but keeps the loop count at 3. The next poll
// finds the song already stopped and clears the loop count and the fade mark.
TEST_F(KaguraAdapterTest, PollAfterTheEndResetsWithoutAskingTheLibrary) {
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  kagura_.SetLoopCount(3);
  sdUpdateStatus();
  EXPECT_EQ(PlayStatus().LoopCount, 3);
  kagura_.SetEndFlag(1);
  sdFadeout();
  sdUpdateStatus();
  EXPECT_TRUE(sdIsStopped());
  EXPECT_EQ(PlayStatus().LoopCount, 3);
  kagura_.SetEndFlag(0);  // the library would now say "playing"
  sdUpdateStatus();
  EXPECT_TRUE(sdIsStopped());
  EXPECT_EQ(PlayStatus().LoopCount, 0);
  EXPECT_FALSE(PlayStatus().FadeStarted);
}

// The count stays at 1 for the second request and reaches 2 only after b.mdx starts, so the guard
// belongs to one song and a new song lifts it.
TEST_F(KaguraAdapterTest, SecondFadeoutOfASongDoesNothing) {
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  sdFadeout();
  sdFadeout();
  EXPECT_EQ(kagura_.Counters().fadeoutCalls, 1);
  ASSERT_TRUE(PlaySong(WriteSong("b.mdx")));
  sdFadeout();
  EXPECT_EQ(kagura_.Counters().fadeoutCalls, 2);
}

// Each call gives one event per channel: 7 key-ons and 9 key-offs make 16. Repeating it with the
// same notes adds 9 key-offs and no key-on.
TEST_F(KaguraAdapterTest, TrackInfoFillsLinesAndKeysOnlyForNewNotes) {
  KeySink sink;
  sdSetVisualSink(&sink);
  sdSetMute(1, true);  // the stand-in stops the note of a muted channel
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  TVisual visual;
  sdGetTrackInfo(visual);
  EXPECT_EQ(visual.Channels[0].Line1, "ch0 line0");
  EXPECT_EQ(visual.Channels[7].Line2, "ch7 line1");
  EXPECT_TRUE(visual.Channels[8].Line1.empty());
  EXPECT_TRUE(visual.Channels[15].Line2.empty());
  EXPECT_EQ(visual.Channels[2].KeyCode, 42);  // low byte only
  EXPECT_EQ(visual.Channels[2].Voice, 3);
  // Pitch has 64 steps per key code, so key 42 gives 2688.
  EXPECT_EQ(visual.Pitch[2], 42 * 64);
  EXPECT_EQ(sink.keyOns, (std::vector<int>{0, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(sink.keyOffs.size(), 9u);  // channel 1 and 8..15
  sdGetTrackInfo(visual);
  EXPECT_EQ(sink.keyOns.size(), 7u);    // same notes: no new key-on
  EXPECT_EQ(sink.keyOffs.size(), 18u);  // key-off every time
  // The sink is a local object, so its address must be withdrawn before the test returns.
  sdSetVisualSink(nullptr);
}

TEST_F(KaguraAdapterTest, SongInfoComesFromTheLibrary) {
  ASSERT_TRUE(PlaySong(
      WriteSong("a.mdx", "testsong loop=62500 end=0 fade=100 signal=0 value=0 channels=1")));
  // Stereo needs two samples per frame. 48000 frames at 48000 Hz are 1000 ms of output, which
  // equals one loop of 62500 frames at the native 62500 Hz.
  std::vector<int16_t> pcm(2 * 48000);
  sdMakePCM(pcm.data(), 48000, 48000);
  TVisual visual;
  sdGetSongInfo(visual);
  EXPECT_EQ(visual.PlayTime, 1000u);
  EXPECT_EQ(visual.Position, 1000u);
  EXPECT_EQ(visual.Position2, 1000u);
  EXPECT_EQ(visual.Length, 1000u);
  EXPECT_EQ(visual.Tempo, 200);
  EXPECT_EQ(visual.LoopCount, 1);
  EXPECT_EQ(sdGetPlayTime(), 1000);
}

TEST_F(KaguraAdapterTest, LibraryMessagesReachTheInformationLineOnce) {
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  // Starting a song can leave messages of its own, which would upset the exact comparison below.
  host_->ClearMessages();
  kagura_.SetMessage("warning from the driver");
  sdUpdateStatus();
  sdUpdateStatus();
  EXPECT_EQ(host_->Messages(), std::vector<std::string>{"warning from the driver"});
}

TEST_F(KaguraAdapterTest, TempoIsResentBeforeEveryRender) {
  sdSetTempo(17);
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  // Starting a song sends the tempo too, so the count is taken after that and the two renders
  // account for the difference of 2.
  const int before = kagura_.Counters().tempoCalls;
  std::vector<int16_t> pcm(2 * 100);
  sdMakePCM(pcm.data(), 100, 48000);
  sdMakePCM(pcm.data(), 100, 48000);
  EXPECT_EQ(kagura_.Counters().tempoCalls, before + 2);
  EXPECT_EQ(kagura_.Counters().lastTempo, 17);
}

}  // namespace
}  // namespace hibiki::test
