// SPDX-License-Identifier: GPL-3.0-or-later
// PCM generation: volume scaling, the three conversions as one stream across
// calls, exact copies at the native rate, silence without a driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
      {5000, 8192, 32767}, {-5000, 8192, -32768}, {-1, 1023, 0},      {1, 1023, 0},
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
  Make(100, 48000);
  const auto before = kagura_.Counters();
  const auto& gen = detail::State().generator;
  const int64_t index = gen.index;
  int16_t untouched[2] = {77, 77};
  sdMakePCM(untouched, 0, 48000);
  EXPECT_EQ(untouched[0], 77);
  EXPECT_EQ(kagura_.Counters().getPcmCalls, before.getPcmCalls);
  EXPECT_EQ(gen.index, index);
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

TEST_F(MakePCMTest, NativeRateIsAnExactCopyInEveryMode) {
  for (int mode : {0, 1, 2}) {
    MainINI.SystemConfig.UseSRCMode = mode;
    sdPublishSettings();
    StartRamp();
    std::vector<int16_t> out;
    for (uint32_t size : {1u, 999u, 7u, 1600u}) {
      const auto part = Make(size, 62500);
      out.insert(out.end(), part.begin(), part.end());
    }
    for (int i = 0; i < static_cast<int>(out.size() / 2); ++i) {
      ASSERT_EQ(out[2 * i], i) << "mode " << mode << " frame " << i;
      ASSERT_EQ(out[2 * i + 1], -i);
    }
  }
}

TEST_F(MakePCMTest, DriverAdvancesExactlyAsTheOutputDoes) {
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
  // Frames 0..398 were read; the spline's look-ahead reaches two frames further.
  EXPECT_EQ(kagura_.Counters().framesRendered, 401);
}

// Output frame j reads source position j x 62500 / rate whatever the call sizes:
// the stream cut into uneven calls equals the stream made in one call, and on a
// ramp the nearest and linear conversions give that position itself (no frame
// repeated or skipped, no pitch error).
TEST_F(MakePCMTest, TheStreamIsTheSameWhateverTheCallSizes) {
  constexpr uint32_t kFrames = 4000;
  const uint32_t sizes[] = {1, 7, 160, 1600, 333, 2};
  for (int32_t rate : {22050, 31250, 44100, 48000, 96000, 192000}) {
    for (int mode : {0, 1, 2}) {
      MainINI.SystemConfig.UseSRCMode = mode;
      sdPublishSettings();
      StartRamp();
      const auto whole = Make(kFrames, rate);
      StartRamp();
      std::vector<int16_t> split;
      for (size_t k = 0; split.size() < 2 * kFrames; ++k) {
        const uint32_t size = std::min<uint32_t>(sizes[k % 6], kFrames - split.size() / 2);
        const auto part = Make(size, rate);
        split.insert(split.end(), part.begin(), part.end());
      }
      ASSERT_EQ(split, whole) << "rate " << rate << " mode " << mode;
      if (mode == 2) continue;  // the spline smooths the ramp's start
      for (uint32_t j = 0; j < kFrames; ++j) {
        const int64_t position = static_cast<int64_t>(j) * 62500 / rate;
        if (mode == 0) {
          ASSERT_EQ(whole[2 * j], position) << "rate " << rate << " frame " << j;
        } else {
          ASSERT_NEAR(whole[2 * j], position, 1) << "rate " << rate << " frame " << j;
        }
      }
    }
  }
}

TEST_F(MakePCMTest, SplineSpreadsAnImpulseBetweenItsNeighbours) {
  // 62500 -> 125000: positions 0, 0.5, 1, ...; the impulse is source frame 2.
  MainINI.SystemConfig.UseSRCMode = 2;
  sdPublishSettings();
  kagura_.SetSignal(3, 32767);
  ASSERT_TRUE(PlaySong(WriteSong("impulse.mdx")));
  const auto out = Make(10, 125000);
  const int16_t expected[10] = {0, 682, 5461, 15700, 21844, 15700, 5461, 682, 0, 0};
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(out[2 * i], expected[i], 1) << i;
    EXPECT_EQ(out[2 * i + 1], out[2 * i]) << i;
  }
}

TEST_F(MakePCMTest, AHistoryFrameCarriesOverCalls) {
  // 62500 -> 31250 with the spline: position 100 after 50 frames reads frame 99
  // of the call before: (99 + 4*100 + 101) / 6 = 100.
  MainINI.SystemConfig.UseSRCMode = 2;
  sdPublishSettings();
  StartRamp();
  Make(50, 31250);
  const auto out = Make(2, 31250);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[2], 102);
}

TEST_F(MakePCMTest, ANewSongStartsTheConversionAfresh) {
  StartRamp();
  Make(333, 44100);
  StartRamp();
  const auto out = Make(3, 62500);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 1);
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

// The generator alone, fed by a stand-in render of a known signal and called in
// sub-blocks as the output engine calls it.
struct GeneratorRun {
  int32_t nativeRate;
  int32_t outputRate;
  int32_t mode;
};

template <typename Signal>
std::vector<int16_t> RunGenerator(const GeneratorRun& run, uint32_t outputFrames, Signal signal) {
  TPCMGenerator gen;
  std::vector<int16_t> out(2 * static_cast<size_t>(outputFrames));
  const uint32_t block = std::max<uint32_t>(1, static_cast<uint32_t>(run.outputRate / 30));
  for (uint32_t done = 0; done < outputFrames;) {
    const uint32_t frames = std::min(block, outputFrames - done);
    const int64_t first = gen.rendered;
    const int64_t n = gen.FramesNeeded(frames, run.nativeRate, run.outputRate);
    int16_t* space = gen.AppendSpace(n);
    for (int64_t f = 0; f < n; ++f) signal(first + f, space + 2 * f);
    gen.Convert(run.mode, run.nativeRate, out.data() + 2 * static_cast<size_t>(done), frames);
    done += frames;
  }
  return out;
}

// Every output rate the program accepts, from every native rate, in every
// conversion: output frame j reads source position j x native / output (on a
// ramp each interpolation gives the position itself), also where one output
// frame steps over many source frames.
TEST(PCMGeneratorTest, EveryAcceptedRateReadsTheRightPositionFromEveryNativeRate) {
  const int32_t outputRates[] = {2400,  4000,  8000,  11025, 15600,  16000, 22050,
                                 32000, 44100, 48000, 96000, 192000, 256000};
  for (const int32_t native : {62500, 55467, 32000}) {
    for (const int32_t rate : outputRates) {
      for (const int32_t mode : {0, 1, 2}) {
        const uint32_t frames = static_cast<uint32_t>(rate / 2);  // half a second
        const auto out = RunGenerator({native, rate, mode}, frames, [](int64_t f, int16_t* s) {
          s[0] = static_cast<int16_t>(f);
          s[1] = static_cast<int16_t>(-f);
        });
        for (uint32_t j = 0; j < frames; ++j) {
          const double position = static_cast<double>(j) * native / rate;
          if (mode == 0) {
            ASSERT_EQ(out[2 * j], static_cast<int64_t>(j) * native / rate)
                << native << " -> " << rate << " frame " << j;
          } else {
            ASSERT_NEAR(out[2 * j], position, 1.01)  // truncated, in single precision
                << native << " -> " << rate << " mode " << mode << " frame " << j;
          }
          ASSERT_EQ(out[2 * j + 1], -out[2 * j]);
        }
      }
    }
  }
}

// A steady level comes out of both interpolations exactly as it went in (the
// silent frame before the song aside), however the weights round.
TEST(PCMGeneratorTest, ASteadyLevelComesOutAsItWentIn) {
  for (const int16_t level :
       {int16_t{-504}, int16_t{-3276}, int16_t{2591}, int16_t{32767}, int16_t{-32768}}) {
    for (const GeneratorRun run : {GeneratorRun{55467, 44100, 1}, GeneratorRun{55467, 44100, 2},
                                   GeneratorRun{62500, 48000, 2}, GeneratorRun{32000, 48000, 2},
                                   GeneratorRun{32000, 11025, 2}}) {
      const auto out = RunGenerator(run, 5000, [level](int64_t, int16_t* s) {
        s[0] = level;
        s[1] = static_cast<int16_t>(-level - 1);
      });
      for (size_t j = 4; j < 5000; ++j) {
        ASSERT_EQ(out[2 * j], level)
            << run.nativeRate << " -> " << run.outputRate << " mode " << run.mode << " frame " << j;
        ASSERT_EQ(out[2 * j + 1], -level - 1);
      }
    }
  }
}

// The interpolations as they were first written, each term in double precision
// rounded to a 32-bit float, at source position index + remainder / rate.
int16_t WideReference(int32_t mode, const std::vector<int16_t>& source, int64_t index,
                      int64_t remainder, int32_t rate, int c) {
  // source[2 * (f + 1)] is frame f; frame -1 is the silent frame before the song.
  const auto at = [&](int64_t f) { return static_cast<double>(source[2 * (f + 1) + c]); };
  const double t = static_cast<float>(remainder) * (1.0f / static_cast<float>(rate));
  if (mode == 1) return static_cast<int16_t>((1.0 - t) * at(index) + t * at(index + 1));
  const float u = static_cast<float>(1.0 - t);
  const float t2 = static_cast<float>(t * t);
  const float t3 = static_cast<float>(t * t * t);
  const double ud = u;
  const float w0 = static_cast<float>(ud * ud * ud);
  const float w1 = static_cast<float>(3.0 * t3 - 6.0 * t2 + 4.0);
  const float w2 = static_cast<float>(-3.0 * (static_cast<double>(t3) - t2 - t) + 1.0);
  float a = static_cast<float>(at(index - 1) * w0);
  a = static_cast<float>(static_cast<double>(w1) * at(index) + a);
  a = static_cast<float>(static_cast<double>(w2) * at(index + 1) + a);
  a = static_cast<float>(at(index + 2) * t3 + a);
  return static_cast<int16_t>(static_cast<double>(a) / 6.0);
}

// The single-precision interpolations stay within one step of the 16-bit
// output of the wide ones, on full-scale noise, at the usual rates.
TEST(PCMGeneratorTest, SinglePrecisionStaysWithinOneStepOfTheWideInterpolation) {
  constexpr uint32_t kFrames = 20000;
  std::vector<int16_t> source(2 * 60000);
  uint32_t seed = 12345;
  for (auto& s : source) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>(seed >> 16);
  }
  source[0] = source[1] = 0;  // the silent frame before the song
  for (const GeneratorRun run : {GeneratorRun{62500, 48000, 1}, GeneratorRun{62500, 48000, 2},
                                 GeneratorRun{55467, 44100, 2}, GeneratorRun{32000, 48000, 2},
                                 GeneratorRun{32000, 44100, 1}, GeneratorRun{62500, 22050, 2}}) {
    const auto out = RunGenerator(run, kFrames, [&](int64_t f, int16_t* s) {
      s[0] = source[2 * (f + 1)];
      s[1] = source[2 * (f + 1) + 1];
    });
    int worst = 0;
    for (uint32_t j = 0; j < kFrames; ++j) {
      const int64_t scaled = static_cast<int64_t>(j) * run.nativeRate;
      for (int c = 0; c < 2; ++c) {
        const int16_t wide = WideReference(run.mode, source, scaled / run.outputRate,
                                           scaled % run.outputRate, run.outputRate, c);
        worst = std::max(worst, std::abs(out[2 * j + c] - wide));
      }
    }
    EXPECT_LE(worst, 1) << run.nativeRate << " -> " << run.outputRate << " mode " << run.mode;
  }
}

TEST_F(MakePCMTest, OtherConversionModesWriteNothing) {
  MainINI.SystemConfig.UseSRCMode = 3;
  sdPublishSettings();
  StartRamp();
  for (int16_t v : Make(50, 48000, 123)) ASSERT_EQ(v, 123);
}

}  // namespace
}  // namespace hibiki::test
