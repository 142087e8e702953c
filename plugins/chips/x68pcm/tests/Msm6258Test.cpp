// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "x68pcm/Msm6258.h"

namespace hibiki::chips {
namespace {

// Worked by hand from the step and index tables (low nibble first):
// 7: step 16, +30 → 30, index 8;  0: step 34, +4 → 34, index 7;  8: step 31, -3 → 31, index 6;
// F: step 28, -52 → -21, index 14;  4: step 60, +67 → 46, index 16;  3: step 73, +63 → 109,
// index 15.
TEST(Msm6258, KnownStreamDecodesToKnownSamples) {
  const uint8_t stream[] = {0x07, 0xF8, 0x34};
  AdpcmState state;
  int16_t out[6];
  Msm6258::Decode(state, stream, sizeof stream, out);
  const int16_t expected[6] = {30, 34, 31, -21, 46, 109};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]) << i;
  EXPECT_EQ(state.stepIndex, 15);
  EXPECT_EQ(state.predictor, 109);
}

TEST(Msm6258, StepIndexClampsAtBothEnds) {
  AdpcmState state;
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Msm6258::DecodeNibble(state, 0), 2 * (i + 1));  // index stays 0: step 16
  EXPECT_EQ(state.stepIndex, 0);
  for (int i = 0; i < 20; ++i) Msm6258::DecodeNibble(state, 7);
  EXPECT_EQ(state.stepIndex, 48);
  EXPECT_EQ(state.predictor, 2047);                        // the predictor saturates too
  const int16_t down = Msm6258::DecodeNibble(state, 0xF);  // largest step: 1552 · 15 / 8
  EXPECT_EQ(down, 2047 - (194 + 1552 + 776 + 388));
  EXPECT_EQ(state.stepIndex, 48);
  for (int i = 0; i < 10; ++i) Msm6258::DecodeNibble(state, 0xF);
  EXPECT_EQ(state.predictor, -2048);
}

TEST(Msm6258, RatesOfTheX68000) {
  const double expected[5] = {3906.25, 5208.333, 7812.5, 10416.667, 15625.0};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(Msm6258::RateHz(i), expected[i], 0.01);
  EXPECT_EQ(Msm6258::RateHz(-3), Msm6258::RateHz(0));
  EXPECT_EQ(Msm6258::RateHz(9), Msm6258::RateHz(4));
}

TEST(Msm6258, SingleVoicePlaysForItsLengthAndPans) {
  std::vector<uint8_t> data(100, 0x77);  // rises fast to full scale
  Msm6258 chip;
  chip.Play(data.data(), data.size(), 4, 1);  // 200 samples at 15.6 kHz = 800 frames, left
  ASSERT_TRUE(chip.IsPlaying());
  std::vector<int32_t> acc(2 * 1000, 0);
  chip.Mix(acc.data(), 1000);
  EXPECT_FALSE(chip.IsPlaying());
  EXPECT_NE(acc[2 * 790], 0);
  EXPECT_EQ(acc[2 * 790 + 1], 0);
  EXPECT_EQ(acc[2 * 805], 0);
  chip.Play(data.data(), data.size(), 4, 3);
  chip.Stop();
  EXPECT_FALSE(chip.IsPlaying());
}

}  // namespace
}  // namespace hibiki::chips
