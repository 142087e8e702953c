// SPDX-License-Identifier: GPL-3.0-or-later
// The output engine: block geometry, hold-off, loop rule, end-of-song signal,
// visualiser stamps, DSP step and silence test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "SpineFixture.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/DspHost.h"
#include "engine/output/PCMOut.h"
#include "records/VisualSink.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

struct RecordingSink : IVisualSink {
  struct Entry {
    uint32_t time;
    bool idle;
    size_t first;
    size_t count;
  };
  std::vector<Entry> updates;
  int spectrumFeeds = 0;
  void Update(uint32_t timeMs, DriverMode, bool idle, bool, int, const int16_t*, size_t,
              size_t first, size_t count) override {
    updates.push_back({timeMs, idle, first, count});
  }
  void FeedSpectrum(const int16_t*, size_t, size_t, size_t) override { ++spectrumFeeds; }
  void KeyOn(int, int) override {}
  void KeyOff(int) override {}
};

// A plug-in with an echo: every processed block gets a tail that halves each
// time, above or below zero.
struct EchoDsp : IDspHost {
  int sign = 1;
  int calls = 0;
  int32_t lastRate = 0;
  int32_t echo = 0;
  void Process(int16_t* block, size_t, int32_t rate, uint32_t lengthBytes) override {
    ++calls;
    lastRate = rate;
    int32_t peak = 0;
    for (uint32_t i = 0; i < lengthBytes / 2; ++i)
      peak = std::max<int32_t>(peak, std::abs(block[i]));
    echo = std::max(echo / 2, peak / 2);
    for (uint32_t i = 0; i < lengthBytes / 2; ++i)
      if (std::abs(block[i]) < echo) block[i] = static_cast<int16_t>(sign * echo);
  }
};

class PCMOutTest : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    sdSetVisualSink(&sink_);
  }
  // Configures the engine and the settings that the next play request reopens it with.
  void Configure(int rate, int fps = 30, uint32_t latency = 200) {
    MainINI.SystemConfig.DSoundRate = rate;
    MainINI.SystemConfig.DSoundSafeTime = static_cast<int32_t>(latency);
    VisINI.VisGlobal.AnalyzeFrame = fps;
    ASSERT_TRUE(sdPCMOut().Configure(kDeviceNull, fps, 1, latency, rate));
  }
  // Plays a song and stops the null timer, so that the test renders every block.
  void Play(const std::string& path) {
    ASSERT_TRUE(PlaySong(path));
    sdPCMOut().StopDevice();
  }
  RecordingSink sink_;
};

TEST_F(PCMOutTest, BlockGeometry) {
  struct Case {
    int rate, fps;
    uint32_t latency;
    int c, h, B;
  };
  const Case cases[] = {
      {48000, 30, 200, 1600, 200, 38400},    {44100, 30, 200, 1470, 200, 35280},
      {48000, 70, 200, 685, 200, 38360},     {48000, 30, 50, 1600, 100, 19200},
      {48000, 30, 5000, 1600, 1000, 192000}, {48000, 30, 250, 1600, 200, 38400},
      {192000, 100, 299, 1920, 200, 153600},
  };
  for (const auto& c : cases) {
    Configure(c.rate, c.fps, c.latency);
    const TPCMOut& out = sdPCMOut();
    EXPECT_EQ(out.SubBlockFrames(), c.c) << c.rate << "/" << c.fps << "/" << c.latency;
    EXPECT_EQ(out.BlockMs(), c.h);
    EXPECT_EQ(out.HalfBufferBytes(), c.B);
    EXPECT_EQ(out.HalfBufferBytes() % (4 * out.SubBlockFrames()), 0);
  }
}

TEST_F(PCMOutTest, UnchangedConfigurationKeepsTheDeviceRunning) {
  sdStartOutputEngine();
  ASSERT_TRUE(sdPCMOut().DeviceRunning());
  const auto& sys = MainINI.SystemConfig;
  EXPECT_TRUE(sdPCMOut().Configure(kDeviceNull, VisINI.VisGlobal.AnalyzeFrame,
                                   VisINI.VisGlobal.AnalyzeFFT, sys.DSoundSafeTime,
                                   sys.DSoundRate));
  EXPECT_TRUE(sdPCMOut().DeviceRunning());
  EXPECT_TRUE(sdPCMOut().Configure(kDeviceNull, 30, 1, 200, 44100));
  EXPECT_FALSE(sdPCMOut().DeviceRunning());  // a real change stops the device
}

TEST_F(PCMOutTest, SongEndingMidBlockSignalsTheNextSongOnce) {
  // 48000 Hz, 6 sub-blocks of 1600 frames = 2083 source frames each; the song
  // ends after 5000 source frames, in the third sub-block.
  Configure(48000);
  Play(WriteSong("a.mdx", "testsong loop=0 end=5000 fade=100 signal=0 value=0 channels=1"));
  RenderBlocks(1);
  EXPECT_TRUE(sdIsStopped());
  EXPECT_EQ(kagura_.Counters().getPcmCalls, 3);
  EXPECT_EQ(window_.nextSongSignals, 0);  // reaches the UI thread only through its queue
  host_->ProcessPending();
  EXPECT_EQ(window_.nextSongSignals, 1);
  RenderBlocks(3);
  host_->ProcessPending();
  EXPECT_EQ(window_.nextSongSignals, 1);
  EXPECT_EQ(kagura_.Counters().getPcmCalls, 3);
  // Sub-blocks after the end are idle snapshots.
  ASSERT_EQ(sink_.updates.size(), 24u);
  EXPECT_FALSE(sink_.updates[1].idle);
  EXPECT_TRUE(sink_.updates[2].idle);
}

TEST_F(PCMOutTest, LoopRuleFadesAtLoopMaxUnlessSingleRepeat) {
  Configure(48000);
  for (int playMode : {1, 0}) {
    MainINI.SystemConfig.PlayMode = playMode;
    sdPublishSettings();
    kagura_.Reset();
    Play(WriteSong("a.mdx"));
    kagura_.SetLoopCount(1);
    RenderBlocks(2);
    EXPECT_EQ(kagura_.Counters().fadeoutCalls, 0);
    kagura_.SetLoopCount(2);
    RenderBlocks(3);
    EXPECT_EQ(kagura_.Counters().fadeoutCalls, playMode == 0 ? 0 : 1) << playMode;
  }
}

TEST_F(PCMOutTest, FadeEndsTheSongThroughTheDriver) {
  Configure(48000);
  MainINI.SystemConfig.LoopMax = 1;
  sdPublishSettings();
  Play(WriteSong("a.mdx", "testsong loop=10000 end=0 fade=6250 signal=0 value=0 channels=1"));
  for (int i = 0; i < 20 && !sdIsStopped(); ++i) RenderBlocks(1);
  EXPECT_TRUE(sdIsStopped());
  EXPECT_EQ(kagura_.Counters().fadeoutCalls, 1);
  host_->ProcessPending();
  EXPECT_EQ(window_.nextSongSignals, 1);
}

TEST_F(PCMOutTest, HeldOffBlocksAdvanceTimeButPlayStartingGivesNoSnapshots) {
  Configure(48000);
  Play(WriteSong("a.mdx"));
  window_.playStarting = true;
  RenderBlocks(2);
  EXPECT_TRUE(sink_.updates.empty());
  window_.playStarting = false;
  window_.modalDialogOpen = true;
  const int calls = kagura_.Counters().getPcmCalls;
  RenderBlocks(1);
  EXPECT_EQ(kagura_.Counters().getPcmCalls, calls);
  ASSERT_EQ(sink_.updates.size(), 6u);
  for (size_t s = 0; s < 6; ++s) {
    EXPECT_TRUE(sink_.updates[s].idle);
    EXPECT_EQ(sink_.updates[s].first, s * 1600);
    EXPECT_EQ(sink_.updates[s].count, 1600u);
  }
  // Stamps step by the audio of a sub-block (1600 frames = 33.3 ms).
  const int64_t span = static_cast<int64_t>(sink_.updates[5].time) - sink_.updates[0].time;
  EXPECT_NEAR(span, 5 * 1600 * 1000 / 48000, 1);
}

// A latency that is no multiple of 100 ms: the block holds 200 ms of audio, and
// its snapshots are as far apart as the audio they show.
TEST_F(PCMOutTest, SnapshotsAreSpacedByTheAudioOfEachSubBlock) {
  Configure(48000, 30, 250);
  Play(WriteSong("a.mdx"));
  RenderBlocks(1);
  ASSERT_EQ(sink_.updates.size(), 6u);
  for (size_t s = 1; s < 6; ++s) {
    const int64_t step = static_cast<int64_t>(sink_.updates[s].time) - sink_.updates[s - 1].time;
    EXPECT_NEAR(step, 1000.0 * 1600 / 48000, 1.0) << s;
  }
}

TEST_F(PCMOutTest, PausedSongGeneratesNothing) {
  Configure(48000);
  Play(WriteSong("a.mdx"));
  sdPause();
  const int calls = kagura_.Counters().getPcmCalls;
  RenderBlocks(2);
  EXPECT_EQ(kagura_.Counters().getPcmCalls, calls);
  ASSERT_EQ(sink_.updates.size(), 12u);
  EXPECT_TRUE(sink_.updates.back().idle);
  const int16_t* block = sdPCMOut().BlockBuffer();
  for (int i = 0; i < 38400 / 2; ++i) ASSERT_EQ(block[i], 0);
}

TEST_F(PCMOutTest, DspRingsOutAfterStopThenIsNoLongerFed) {
  for (int sign : {1, -1}) {
    SCOPED_TRACE(sign > 0 ? "tail above zero" : "tail below zero");
    Configure(192000, 30, 200);
    EchoDsp dsp;
    dsp.sign = sign;
    sdSetDspHost(&dsp);
    Play(WriteSong("a.mdx"));
    RenderBlocks(1);
    EXPECT_EQ(dsp.calls, 1);
    EXPECT_EQ(dsp.lastRate, 176650);
    sdStop();
    int lastCalls = dsp.calls;
    int blocks = 0;
    for (; blocks < 40; ++blocks) {
      RenderBlocks(1);
      if (dsp.calls == lastCalls) break;
      lastCalls = dsp.calls;
    }
    // The echo (peak 4000 / 2 per block) decays below 33 within a few blocks, then
    // the silence test stops feeding the plug-in.
    EXPECT_GT(blocks, 3);
    EXPECT_LT(blocks, 40);
    EXPECT_TRUE(sdPCMOut().Silent());
    RenderBlocks(3);
    EXPECT_EQ(dsp.calls, lastCalls);
    sdSetDspHost(nullptr);
  }
}

TEST_F(PCMOutTest, DirectRenderingIsOneSubBlockStampedLatencyEarly) {
  Configure(48000);
  Play(WriteSong("a.mdx"));
  const uint64_t now = host_->NowMs();
  sdPCMOut().Lock();
  sdPCMOut().RenderBlockDirect(512 * 4);
  sdPCMOut().Unlock();
  ASSERT_EQ(sink_.updates.size(), 1u);
  EXPECT_EQ(sink_.updates[0].count, 512u);
  const auto early = static_cast<int32_t>(sink_.updates[0].time - static_cast<uint32_t>(now));
  EXPECT_NEAR(early, -200, 5);
  // A second buffer right after it only feeds the spectrum.
  sdPCMOut().Lock();
  sdPCMOut().RenderBlockDirect(512 * 4);
  sdPCMOut().Unlock();
  EXPECT_EQ(sink_.updates.size(), 1u);
  EXPECT_EQ(sink_.spectrumFeeds, 1);
}

}  // namespace
}  // namespace hibiki::test
