// PCM generation: volume scaling, the three conversions and their edges, the
// history and guard frames, silence without a driver.

#include <gtest/gtest.h>

#include <vector>

#include "SpineFixture.h"
#include "engine/driver/MakePCM.h"
#include "engine/driver/SndDrv.h"
#include "engine/driver/SndDrvState.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

class MakePCMTest : public SpineFixture {
 protected:
  // Starts a song of the ramp signal (song frame f: left f, right -f).
  void StartRamp() {
    kagura_.SetSignal(1, 0);
    ASSERT_TRUE(PlaySong(WriteSong("ramp.mdx")));
  }
  std::vector<int16_t> Make(uint32_t frames, int32_t rate, int16_t fill = 0) {
    std::vector<int16_t> out(2 * frames, fill);
    sdMakePCM(out.data(), frames, rate);
    return out;
  }
};

TEST(ScaleByVolumeTest, RoundsTowardZeroAndClamps) {
  struct Case {
    int16_t sample;
    int32_t volume;
    int16_t expected;
  };
  const Case cases[] = {
      {5000, 8192, 32767}, {-5000, 8192, -32768}, {-1, 1023, 0},   {1, 1023, 0},
      {-1024, 1, -1},      {-1025, 1, -1},        {1234, 1024, 1234}, {-1234, 1024, -1234},
      {32767, 0, 0},       {-32768, 0, 0},        {3000, 512, 1500},  {-3001, 512, -1500},
  };
  for (const auto& c : cases) {
    int16_t s = c.sample;
    ScaleByVolume(&s, 1, c.volume);
    EXPECT_EQ(s, c.expected) << c.sample << " x " << c.volume;
  }
}

TEST_F(MakePCMTest, ZeroFramesTouchesNothing) {
  StartRamp();
  Make(100, 62500);
  const auto before = kagura_.Counters();
  const auto& gen = detail::State().generator;
  const int16_t historyLeft = gen.previousLeft;
  int16_t untouched[2] = {77, 77};
  sdMakePCM(untouched, 0, 48000);
  EXPECT_EQ(untouched[0], 77);
  EXPECT_EQ(kagura_.Counters().getPcmCalls, before.getPcmCalls);
  EXPECT_EQ(gen.previousLeft, historyLeft);
}

TEST_F(MakePCMTest, NoDriverOrNoRateGivesZerosWithoutCallingTheDriver) {
  StartRamp();
  const int calls = kagura_.Counters().getPcmCalls;
  for (int mode : {dmUnknown, 7}) {
    sdSetDriverMode(mode);
    for (int16_t v : Make(300, 48000, 0x5555)) ASSERT_EQ(v, 0);
  }
  sdSetDriverMode(dmKagura);
  for (int16_t v : Make(300, 0, 0x5555)) ASSERT_EQ(v, 0);
  EXPECT_EQ(kagura_.Counters().getPcmCalls, calls);
}

TEST_F(MakePCMTest, NativeRateReproducesSourceFramesInNearestAndLinear) {
  for (int mode : {0, 1}) {
    MainINI.SystemConfig.UseSRCMode = mode;
    sdPublishSettings();
    StartRamp();
    const auto out = Make(1000, 62500);
    for (int i = 0; i < 1000; ++i) {
      ASSERT_EQ(out[2 * i], i) << "mode " << mode << " frame " << i;
      ASSERT_EQ(out[2 * i + 1], -i);
    }
  }
}

TEST_F(MakePCMTest, DriverAdvancesExactlyNFramesPerCall) {
  // 62500 -> 31250: ratio 2, so output i is source frame 2i and every call
  // continues where the last one stopped.
  MainINI.SystemConfig.UseSRCMode = 0;
  sdPublishSettings();
  StartRamp();
  const auto first = Make(100, 31250);
  const auto second = Make(100, 31250);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(first[2 * i], 2 * i);
    ASSERT_EQ(second[2 * i], 200 + 2 * i);
  }
  EXPECT_EQ(kagura_.Counters().framesRendered, 400);
}

TEST_F(MakePCMTest, UpsamplingEndsInTheGuardFrames) {
  // 62500 -> 96000: n = trunc(N x 0.6510417) < N; the last outputs reach past
  // frame n and must repeat it, never read beyond.
  for (int mode : {0, 1, 2}) {
    MainINI.SystemConfig.UseSRCMode = mode;
    sdPublishSettings();
    kagura_.Reset();
    kagura_.SetSignal(2, 8000);  // constant: every source frame is 8000
    ASSERT_TRUE(PlaySong(WriteSong("const.mdx")));
    Make(64, 96000);  // fill the history with the constant
    const uint32_t N = 1000;
    const auto before = kagura_.Counters().framesRendered;
    const auto out = Make(N, 96000);
    const int64_t n = kagura_.Counters().framesRendered - before;
    EXPECT_EQ(n, SourceFrames(N, ConversionRatio(62500, 96000)));
    EXPECT_LT(n, static_cast<int64_t>(N));
    for (uint32_t i = N - 4; i < N; ++i) {
      // The spline's float weights may sum a hair below 6.
      EXPECT_NEAR(out[2 * i], 8000, mode == 2 ? 1 : 0) << "mode " << mode;
    }
  }
}

TEST_F(MakePCMTest, SplineSpreadsAnImpulseOverThreeFrames) {
  // At the native rate t is always 0: (F[k] + 4 F[k+1] + F[k+2]) / 6.
  MainINI.SystemConfig.UseSRCMode = 2;
  sdPublishSettings();
  kagura_.SetSignal(3, 32767);  // impulse at song frame 2 = source frame 3
  ASSERT_TRUE(PlaySong(WriteSong("impulse.mdx")));
  const auto out = Make(8, 62500);
  const int16_t expected[8] = {0, 5461, 21844, 5461, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_EQ(out[2 * i + 1], expected[i]) << i;
  }
}

TEST_F(MakePCMTest, HistoryFrameCarriesOverCalls) {
  MainINI.SystemConfig.UseSRCMode = 2;
  sdPublishSettings();
  StartRamp();
  Make(100, 62500);
  const auto& gen = detail::State().generator;
  EXPECT_EQ(gen.previousLeft, 99);
  EXPECT_EQ(gen.previousRight, -99);
  // The next call's first output uses the history: (99 + 4*100 + 101) / 6 = 100.
  const auto out = Make(2, 62500);
  EXPECT_EQ(out[0], 100);
}

TEST_F(MakePCMTest, KaguraReceivesTheVolumeAsFactor) {
  StartRamp();
  sdSetTotalVolume(2048);
  Make(10, 48000);
  EXPECT_DOUBLE_EQ(kagura_.Counters().lastVolume, 2.0);
  sdSetEffectVolume(16384);
  Make(10, 48000);
  EXPECT_DOUBLE_EQ(kagura_.Counters().lastVolume, 16.0);
}

TEST_F(MakePCMTest, OtherConversionModesWriteNothing) {
  MainINI.SystemConfig.UseSRCMode = 3;
  sdPublishSettings();
  StartRamp();
  for (int16_t v : Make(50, 48000, 123)) ASSERT_EQ(v, 123);
}

}  // namespace
}  // namespace hibiki::test
