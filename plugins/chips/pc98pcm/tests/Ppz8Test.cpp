// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BankBuilder.h"
#include "pc98pcm/Ppz8.h"

namespace hibiki::chips::pc98pcm {
namespace {

using namespace testing;

constexpr uint32_t kOut = 55466;

// Frames until the channel stops, mixing one frame at a time.
size_t PlayedFrames(Ppz8& ppz, int channel, size_t limit = 1000000) {
  std::vector<int32_t> mix(2);
  size_t frames = 0;
  // A looping voice would keep this going forever, so the limit ends it; a result below the limit
  // shows that the channel stopped by itself.
  while (ppz.Playing(channel) && frames < limit) {
    ppz.Mix(mix.data(), 1);
    ++frames;
  }
  return frames;
}

TEST(Ppz8Test, PlaysAtTheSampleRateTimesThePitch) {
  struct Case {
    uint16_t rate;
    uint32_t pitch;
  };
  for (const Case& c : {Case{16000, Ppz8::kUnityPitch}, Case{8000, Ppz8::kUnityPitch},
                        Case{44100, Ppz8::kUnityPitch}, Case{16000, 2 * Ppz8::kUnityPitch},
                        Case{16000, Ppz8::kUnityPitch / 2}, Case{11025, 0x18000}}) {
    Ppz8 ppz(kOut);
    std::string error;
    ASSERT_TRUE(ppz.LoadBank(0, Pzi({4000}, c.rate), &error)) << error;
    ASSERT_TRUE(ppz.Play(3, 0, 0));
    ppz.SetPitch(3, c.pitch);
    // Each output frame passes rate · pitch / 65536 / kOut samples: 4000 samples at 16000 Hz and
    // unity pitch last about 13866 frames, and twice the pitch halves that to about 6933. The
    // count is whole and this is not, hence the slack of two frames.
    const double expected = 4000.0 * kOut / (c.rate * (c.pitch / 65536.0));
    EXPECT_NEAR(static_cast<double>(PlayedFrames(ppz, 3)), expected, 2.0)
        << c.rate << " Hz, pitch " << c.pitch;
  }
}

TEST(Ppz8Test, PviSamplesPlayAtTheirDeltaNRate) {
  Ppz8 ppz(kOut);
  std::string error;
  ASSERT_TRUE(ppz.LoadBank(1, Pvi(32), &error)) << error;  // 2048 samples at about 16 kHz
  ASSERT_TRUE(ppz.Play(0, 1, 0));
  // 2048 samples at about 16 kHz last roughly 7100 output frames.
  EXPECT_NEAR(static_cast<double>(PlayedFrames(ppz, 0)), 2048.0 * kOut / AdpcmRateHz(0x49BA), 2.0);
}

TEST(Ppz8Test, LoopKeepsPlaying) {
  Ppz8 ppz(kOut);
  std::string error;
  ASSERT_TRUE(ppz.LoadBank(0, Pzi({1000}, 16000), &error));
  ASSERT_TRUE(ppz.Play(0, 0, 0));
  // Unlooped, 1000 samples at 16 kHz would run out after about 3467 frames, so reaching 50000
  // takes the loop.
  ppz.SetLoop(0, 500, 1000);
  EXPECT_EQ(PlayedFrames(ppz, 0, 50000), 50000u);
  ppz.SetLoop(0, 0, 0);  // loop off: it runs out
  EXPECT_LT(PlayedFrames(ppz, 0, 50000), 50000u);
}

TEST(Ppz8Test, VolumeAndPanSetTheGains) {
  struct Case {
    int volume, pan;
    double leftDb, rightDb;  // NaN: silent
  };
  const double kSilent = std::nan("");
  // Two volume steps down from 15 halve the level, as pan 3 does for the right side: 20 ·
  // log10(1/2) is -6.02 dB. Pans 1 and 9 leave one side only, and volume 0 or pan 0 mutes both.
  for (const Case& c :
       {Case{15, 5, 0, 0}, Case{13, 5, -6, -6}, Case{15, 1, 0, kSilent}, Case{15, 9, kSilent, 0},
        Case{15, 3, 0, -6.02}, Case{0, 5, kSilent, kSilent}, Case{15, 0, kSilent, kSilent}}) {
    Ppz8 ppz(kOut);
    std::string error;
    ASSERT_TRUE(ppz.LoadBank(0, Pzi({100}, 16000, 0xC0), &error));  // constant 64 · 256
    ASSERT_TRUE(ppz.Play(0, 0, 0));
    ppz.SetVolume(0, c.volume);
    ppz.SetPan(0, c.pan);
    std::vector<int32_t> mix(2 * 8, 0);
    ppz.Mix(mix.data(), 8);
    // Silence is compared as an exact zero, since log10(0) gives no finite level.
    auto check = [&](int32_t got, double db, const char* side) {
      if (std::isnan(db))
        EXPECT_EQ(got, 0) << side << " volume " << c.volume << " pan " << c.pan;
      else
        EXPECT_NEAR(20 * std::log10(got / 16384.0), db, 0.05)
            << side << " volume " << c.volume << " pan " << c.pan;
    };
    // Left and right of frame 4 in the interleaved mix, well before the 100 samples run out.
    check(mix[8], c.leftDb, "left");
    check(mix[9], c.rightDb, "right");
  }
}

TEST(Ppz8Test, EmptySlotsAndBadBanksAreRefused) {
  Ppz8 ppz(kOut);
  std::string error;
  EXPECT_FALSE(ppz.Play(0, 0, 0));  // nothing loaded
  ASSERT_TRUE(ppz.LoadBank(0, Pzi({100}, 16000), &error));
  EXPECT_FALSE(ppz.Play(0, 0, 1));
  EXPECT_FALSE(ppz.Play(0, 0, 500));
  EXPECT_FALSE(ppz.Play(8, 0, 0));
  // The channel has to be playing before the bad load, so that the checks below can tell a kept
  // bank from a replaced one.
  ASSERT_TRUE(ppz.Play(2, 0, 0));
  EXPECT_FALSE(ppz.LoadBank(0, std::vector<uint8_t>(10, 0), &error));
  EXPECT_EQ(error, "neither a PVI nor a PZI bank");
  EXPECT_TRUE(ppz.Playing(2));  // a refused file leaves the bank as it was
  ASSERT_TRUE(ppz.LoadBank(0, Pzi({50}, 8000), &error));
  EXPECT_FALSE(ppz.Playing(2));  // a new bank stops its channels
}

}  // namespace
}  // namespace hibiki::chips::pc98pcm
