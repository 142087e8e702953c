// SPDX-License-Identifier: GPL-3.0-or-later
// Commands from the UI thread while another thread renders blocks, as the
// streaming device's notification thread does: no race, no deadlock, and the
// renderer never sees a half-made command.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "SpineFixture.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "records/Visual.h"
#include "records/VisualSink.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

// Asks the driver for the track and song display on every snapshot, as the
// visualiser does under the output lock.
struct QueryingSink : IVisualSink {
  std::atomic<int> updates{0};
  TVisual visual;
  void Update(uint32_t, DriverMode, bool idle, bool, int, const int16_t*, size_t, size_t,
              size_t) override {
    ++updates;
    sdGetSongInfo(visual);
    if (!idle) sdGetTrackInfo(visual);
  }
  void FeedSpectrum(const int16_t*, size_t, size_t, size_t) override {}
  void KeyOn(int, int) override {}
  void KeyOff(int) override {}
};

using SpineConcurrencyTest = SpineFixture;

TEST_F(SpineConcurrencyTest, CommandsWhileRendering) {
  MainINI.SystemConfig.LoopMax = 1;
  sdPublishSettings();
  QueryingSink sink;
  sdSetVisualSink(&sink);
  const std::string songA =
      WriteSong("a.mdx", "testsong loop=20000 end=0 fade=3000 signal=0 value=0 channels=255");
  const std::string songB =
      WriteSong("b.mdx", "testsong loop=0 end=30000 fade=3000 signal=0 value=0 channels=3");
  ASSERT_TRUE(PlaySong(songA));
  sdPCMOut().StopDevice();  // this test's render thread is the device

  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  std::thread renderer([&] {
    // Blocks of 10 ms at 48000 Hz in sub-blocks of 1600 frames, like a device
    // callback asking for its next half buffer.
    TPCMOut& out = sdPCMOut();
    while (!done) {
      out.RenderForDevice(static_cast<uint32_t>(out.HalfBufferBytes()), {});
      ++blocks;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  std::mt19937 rng(1234);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int commands = 0;
  while (std::chrono::steady_clock::now() < end) {
    switch (rng() % 10) {
      case 0: PlaySong(rng() % 2 ? songA : songB); break;
      case 1: sdStop(); break;
      case 2: sdPause(); break;
      case 3: sdSeek(static_cast<int32_t>(rng() % 500)); break;
      case 4: sdToggleMute(static_cast<int>(rng() % 18) - 1); break;
      case 5: sdSetTempo(static_cast<int32_t>(rng() % 400) - 200); break;
      case 6: sdSetTotalVolume(static_cast<int32_t>(rng() % 9000)); break;
      case 7: sdFadeoutStop(); break;
      case 8: sdSetMuteAll(rng() % 2 == 0); break;
      default:
        (void)sdGetPlayTime();
        (void)sdGetDriverInfoText();
        break;
    }
    host_->ProcessPending();  // the next-song signals arrive here
    ++commands;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  done = true;
  renderer.join();
  host_->ProcessPending();
  sdSetVisualSink(nullptr);

  EXPECT_GT(blocks.load(), 100);
  EXPECT_GT(commands, 1000);
  EXPECT_GT(sink.updates.load(), 0);
  EXPECT_GE(sdGetTempo(), kTempoMin);
  EXPECT_LE(sdGetTempo(), kTempoMax);
}

}  // namespace
}  // namespace hibiki::test
