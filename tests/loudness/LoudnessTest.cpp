// SPDX-License-Identifier: GPL-3.0-or-later
// EBU R128 measurement of known signals, and the gains and tag texts made of it.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "loudness/LoudnessMeter.h"

namespace hibiki {
namespace {

// A 1 kHz sine of both channels at a level in dBFS, seconds long, 48000 Hz.
std::vector<int16_t> Sine(double dbfs, double seconds, int rate = 48000) {
  const double amplitude = 32767.0 * std::pow(10.0, dbfs / 20.0);
  std::vector<int16_t> pcm;
  const auto frames = static_cast<size_t>(seconds * rate);
  for (size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(
        std::lround(amplitude * std::sin(2 * std::numbers::pi * 1000.0 * i / rate)));
    pcm.push_back(v);
    pcm.push_back(v);
  }
  return pcm;
}

TEST(LoudnessMeter, MeasuresSinesAtTheirLevelAndTheirPeak) {
  // A 1 kHz sine in both channels measures its own level in LUFS (EBU Tech 3341).
  for (const double level : {-23.0, -18.0, -6.0}) {
    for (const int rate : {44100, 48000}) {
      TLoudnessMeter meter(rate);
      const std::vector<int16_t> pcm = Sine(level, 5, rate);
      // Fed in blocks of the renderer's size.
      for (size_t at = 0; at < pcm.size(); at += 2048)
        meter.Add(pcm.data() + at, std::min<size_t>(1024, (pcm.size() - at) / 2));
      const auto result = meter.Result();
      ASSERT_TRUE(result) << level;
      EXPECT_NEAR(result->IntegratedLufs, level, 0.1) << level << " at " << rate;
      EXPECT_NEAR(result->RangeLu, 0.0, 0.1);
      EXPECT_NEAR(MagnitudeDb(result->SamplePeak), level, 0.05);
      ASSERT_TRUE(result->TruePeak);
      EXPECT_GE(*result->TruePeak, result->SamplePeak);
      EXPECT_LT(*result->TruePeak, result->SamplePeak * 1.01);
      EXPECT_NEAR(GainOf(*result).GainDb, -18.0 - level, 0.1);
    }
  }
}

TEST(LoudnessMeter, LoudnessRangeAndGateFollowTheSong) {
  // Ten seconds at -30 and ten at -10: a wide range; integrated near the loud part
  // (the relative gate drops the quiet one).
  TLoudnessMeter meter(48000);
  const std::vector<int16_t> quiet = Sine(-30, 10), loud = Sine(-10, 10);
  meter.Add(quiet.data(), quiet.size() / 2);
  meter.Add(loud.data(), loud.size() / 2);
  const auto result = meter.Result();
  ASSERT_TRUE(result);
  EXPECT_NEAR(result->IntegratedLufs, -10.0, 0.5);
  EXPECT_GT(result->RangeLu, 15.0);

  // Silence, or a meter that could not be made, measures nothing.
  TLoudnessMeter silent(48000);
  const std::vector<int16_t> zeros(2 * 48000, 0);
  silent.Add(zeros.data(), 48000);
  EXPECT_FALSE(silent.Result());
  TLoudnessMeter none(0);
  none.Add(zeros.data(), 48000);
  EXPECT_FALSE(none.Result());
}

TEST(SongGain, PlaybackFactorIsTheGainLimitedByThePeak) {
  struct Case {
    std::optional<TSongGain> gain;
    double factor;
  };
  const Case cases[] = {
      {std::nullopt, 1.0},
      {TSongGain{-6.0, 0.9}, 0.501187},     // quieter: the peak does not matter
      {TSongGain{6.0, 0.25}, 1.995262},     // louder, room to spare
      {TSongGain{6.0, 0.8}, 1.25},          // louder only up to full scale
      {TSongGain{40.0, 0.0}, 64.0},         // next to silence: at most +36 dB
      {TSongGain{std::nan(""), 0.5}, 1.0},  // a damaged value changes nothing
  };
  for (const Case& c : cases)
    EXPECT_NEAR(PlaybackGainFactor(c.gain), c.factor, 1e-5) << (c.gain ? c.gain->GainDb : 0);
}

TEST(SongGain, TagTexts) {
  EXPECT_EQ(ReplayGainText(-6.0206), "-6.02 dB");
  EXPECT_EQ(ReplayGainText(3.456), "3.46 dB");
  EXPECT_EQ(ReplayGainText(-0.001), "0.00 dB");
  EXPECT_EQ(ReplayGainPeakText(0.98852539), "0.988525");
  TLoudness loudness;
  loudness.IntegratedLufs = -17.0;  // 6 dB above R128's -23: -6 * 256
  EXPECT_EQ(R128GainText(loudness), "-1536");
}

}  // namespace
}  // namespace hibiki
