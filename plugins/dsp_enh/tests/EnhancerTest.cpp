// SPDX-License-Identifier: GPL-3.0-or-later
// The Enhancer effect: each part does what its values say, at every rate, with
// no delay of the dry signal, a tail that ends, and no damage from odd input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "dsp_enh/Enhancer.h"
#include "dsp_enh/EnhancerSettingsFile.h"

namespace hibiki::enhancer {
namespace {

// Feeds synthetic 16-bit stereo through Enhancer and judges the output by its peak and by its
// power at one frequency. DryOnly turns the added parts off so that a test can raise a single
// level, and ProcessAll passes the whole buffer in order through one instance, whose state carries
// over between blocks. The last test covers the settings file, including damaged values.
constexpr double kPi = 3.14159265358979323846;

// Both channels get the same sample. The amplitude must stay within 32767, since the cast does not
// clamp.
std::vector<int16_t> Sine(double hz, int32_t rate, int32_t frames, double amplitude) {
  std::vector<int16_t> pcm(2 * static_cast<size_t>(frames));
  for (int32_t f = 0; f < frames; ++f) {
    const auto v = static_cast<int16_t>(std::lrint(amplitude * std::sin(2 * kPi * hz * f / rate)));
    pcm[2 * f] = pcm[2 * f + 1] = v;
  }
  return pcm;
}

// Power of the left channel at one frequency (Goertzel) over frames [from, end).
double PowerAt(const std::vector<int16_t>& pcm, double hz, int32_t rate, size_t from) {
  // The result is not normalised: it grows with the square of the frame count, so only runs of
  // equal length can be compared.
  const double w = 2 * kPi * hz / rate, k = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t f = from; f < pcm.size() / 2; ++f) {
    const double s = pcm[2 * f] + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// Looks at both channels. Widening before abs lets -32768 count as 32768.
int32_t Peak(const std::vector<int16_t>& pcm, size_t fromFrame = 0) {
  int32_t peak = 0;
  for (size_t i = 2 * fromFrame; i < pcm.size(); ++i)
    peak = std::max(peak, std::abs(static_cast<int32_t>(pcm[i])));
  return peak;
}

// With these values the output equals the input sample for sample, which
// DrySignalAloneIsTheInputUndelayed checks.
Values DryOnly() {
  Values v = DefaultValues();
  v[kHarmBass] = v[kDrumBass] = v[kHarmTreble] = v[kAmbience] = 0;
  v[kDrySignal] = 100;
  v[kVolume] = 40;
  v[kBoosted] = 0;
  return v;
}

// The block size is in frames and the last block may be shorter: 22050 frames go in as 9600, 9600
// and 2850.
void ProcessAll(Enhancer& e, std::vector<int16_t>& pcm, int32_t rate, int32_t block = 9600) {
  const int32_t frames = static_cast<int32_t>(pcm.size() / 2);
  for (int32_t at = 0; at < frames; at += block)
    e.Process(pcm.data() + 2 * static_cast<size_t>(at), std::min(block, frames - at), rate);
}

class EnhancerAtRate : public ::testing::TestWithParam<int32_t> {};

TEST_P(EnhancerAtRate, DrySignalAloneIsTheInputUndelayed) {
  const int32_t rate = GetParam();
  Enhancer e;
  e.SetValues(DryOnly());
  auto pcm = Sine(997, rate, rate / 2, 12000);
  const auto in = pcm;
  ProcessAll(e, pcm, rate);
  EXPECT_EQ(pcm, in);
}

TEST_P(EnhancerAtRate, DefaultsKeepTheImpulseInPlaceAndTheTailEnds) {
  const int32_t rate = GetParam();
  Enhancer e;
  std::vector<int16_t> pcm(2 * static_cast<size_t>(rate) * 6, 0);
  const size_t at = static_cast<size_t>(rate) / 10;
  pcm[2 * at] = pcm[2 * at + 1] = 20000;
  ProcessAll(e, pcm, rate);
  // Nothing before the impulse, the impulse itself at once (no look-ahead).
  EXPECT_EQ(Peak(std::vector<int16_t>(pcm.begin(), pcm.begin() + 2 * at)), 0);
  // Half the input level is enough to tell the direct impulse from the much later ambience.
  EXPECT_GT(std::abs(pcm[2 * at]), 10000);
  // The ambience rings on, and has died away within the last second.
  EXPECT_GT(Peak(pcm, at + rate / 20), 0);
  EXPECT_EQ(Peak(pcm, static_cast<size_t>(rate) * 5), 0);
}

// 192000 is clamped to the highest rate the effect takes.
INSTANTIATE_TEST_SUITE_P(Rates, EnhancerAtRate,
                         ::testing::Values(8000, 44100, 48000, 96000, 176650, 192000));

// The overtone is the second harmonic for the bass case and the third for the treble case, both
// below half of the 48000 Hz rate.
struct HarmonicCase {
  const char* name;
  int32_t levelIndex;
  double tone;
  double overtone;
};

class EnhancerHarmonics : public ::testing::TestWithParam<HarmonicCase> {};

TEST_P(EnhancerHarmonics, LevelAddsOvertonesOfItsBand) {
  const auto& c = GetParam();
  const int32_t rate = 48000;
  const auto render = [&](int32_t level) {
    // A new instance for each level, so that no filter or tail state leaks from one run into the
    // other.
    Enhancer e;
    Values v = DryOnly();
    v[c.levelIndex] = level;
    e.SetValues(v);
    auto pcm = Sine(c.tone, rate, rate, 8000);
    ProcessAll(e, pcm, rate);
    return pcm;
  };
  const auto off = render(0), on = render(100);
  // The first quarter second is skipped to leave out the onset. The 1e6 guards against a reference
  // near zero: a tone of amplitude A over N = 36000 frames yields about (A * N / 2)^2, so 1e6 is
  // an amplitude of only about 0.06.
  EXPECT_GT(PowerAt(on, c.overtone, rate, rate / 4),
            20 * PowerAt(off, c.overtone, rate, rate / 4) + 1e6);
}

INSTANTIATE_TEST_SUITE_P(Parts, EnhancerHarmonics,
                         ::testing::Values(HarmonicCase{"HarmBass", kHarmBass, 50, 100},
                                           HarmonicCase{"HarmTreble", kHarmTreble, 5000, 15000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Enhancer, DrumBassLiftsTheLowBand) {
  const int32_t rate = 48000;
  const auto render = [&](int32_t level) {
    Enhancer e;
    Values v = DryOnly();
    v[kDrumBass] = level;
    e.SetValues(v);
    auto pcm = Sine(60, rate, rate, 6000);
    ProcessAll(e, pcm, rate);
    return pcm;
  };
  // A power ratio of 1.5 is an amplitude ratio of about 1.22.
  EXPECT_GT(PowerAt(render(100), 60, rate, rate / 4), 1.5 * PowerAt(render(0), 60, rate, rate / 4));
}

TEST(Enhancer, FullScaleInputStaysBoundedAndBoostBendsInsteadOfClipping) {
  const int32_t rate = 44100;
  for (int32_t boosted : {0, 1}) {
    Enhancer e;
    Values v = DefaultValues();
    for (int32_t i = 0; i < kAdjustableCount; ++i) v[i] = kStoredValues[i].maximum;
    // Set after the loop, so that this choice stands whatever the loop wrote.
    v[kBoosted] = boosted;
    e.SetValues(v);
    std::vector<int16_t> pcm(2 * 44100);
    // A full-scale square wave. The index counts samples of both channels, so 64 of them are 32
    // frames and the period is 64 frames, about 689 Hz.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = (i / 64) % 2 ? 32767 : -32768;
    ProcessAll(e, pcm, rate, 1000);
    size_t railed = 0;
    for (int16_t s : pcm) railed += (s == 32767 || s == -32768);
    if (boosted)
      EXPECT_EQ(railed, 0u);
    else
      EXPECT_GT(railed, 0u);
  }
}

TEST(Enhancer, ValuesOutsideTheirRangesAreBroughtIn) {
  Enhancer e;
  Values v{};
  // 1000 lies above the ranges checked below and -5 under the lowest ambience, so both ends are
  // tried.
  v.fill(1000);
  v[kAmbience] = -5;
  e.SetValues(v);
  EXPECT_EQ(e.CurrentValues()[kVolume], 100);
  EXPECT_EQ(e.CurrentValues()[kAmbience], 0);
  EXPECT_EQ(e.CurrentValues()[kBoosted], 1);
}

TEST(EnhancerSettingsFile, StoredValuesAreReadKeptAndDamagedOnesFallBack) {
  const auto path =
      (std::filesystem::path(::testing::TempDir()) / "enhancer_settings.ini").string();
  std::remove(path.c_str());
  EXPECT_EQ(ReadValues(path), DefaultValues());
  {
    std::ofstream out(path);
    // Covers a same-named key in another section, a CRLF line end, spaces round the equals sign, a
    // value that is no number (default), one above its maximum (brought to 100) and a key the
    // enhancer does not know.
    out << "[Other]\nVolume=1\n[Version 017]\r\nVolume = 70\nHarm Bass=abc\nAmbience=900\nWindow "
           "State=2\n";
  }
  Values v = ReadValues(path);
  EXPECT_EQ(v[kVolume], 70);
  EXPECT_EQ(v[kHarmBass], kStoredValues[kHarmBass].defaultValue);
  EXPECT_EQ(v[kAmbience], 100);
  v[kDrumBass] = 5;
  ASSERT_TRUE(WriteValues(path, v));
  EXPECT_EQ(ReadValues(path)[kDrumBass], 5);
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Writing must keep the unknown key and the foreign section as they were.
  EXPECT_NE(text.find("Window State=2"), std::string::npos);
  EXPECT_NE(text.find("[Other]\nVolume=1\n"), std::string::npos);
}

}  // namespace
}  // namespace hibiki::enhancer
