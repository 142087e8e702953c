// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "AdpcmEncoder.h"
#include "DrumSynth.h"
#include "PdxWriter.h"
#include "mdx/PdxBank.h"
#include "x68pcm/Msm6258.h"

namespace hibiki::pdx {
namespace {

// Checks the encoder and the bank builder against the program's own chip decoder and bank reader,
// so that writer and player agree on the format. Both tests measure quality with Snr, which
// compares signal power with error power in decibels and needs got to be at least as long as ref.
double Snr(const std::vector<int16_t>& ref, const std::vector<int16_t>& got) {
  double s = 0, e = 0;
  for (size_t i = 0; i < ref.size(); ++i) {
    s += double(ref[i]) * ref[i];
    e += double(ref[i] - got[i]) * (ref[i] - got[i]);
  }
  // The floor of 1.0 avoids dividing by zero when the two signals match exactly.
  return 10 * std::log10(s / std::max(e, 1.0));
}

TEST(AdpcmEncoder, RoundTripsThroughTheChipDecoder) {
  std::vector<int16_t> sine(4000);
  for (size_t i = 0; i < sine.size(); ++i)
    sine[i] = static_cast<int16_t>(1500 * std::sin(i * 0.05));
  const auto code = EncodeAdpcm(sine);
  ASSERT_EQ(code.size(), 2000u);
  // The X68000 chip emulation decodes our bytes to what our own decoder predicts.
  std::vector<int16_t> chip(sine.size());
  chips::AdpcmState st;
  chips::Msm6258::Decode(st, code.data(), code.size(), chip.data());
  EXPECT_EQ(chip, DecodeAdpcm(code));
  // 20 dB means the error holds less than a hundredth of the signal's power.
  EXPECT_GT(Snr(sine, chip), 20.0);
}

TEST(PdxMake, DrumBankHoldsTheKit) {
  const auto kit = MakeDrumKit();
  ASSERT_EQ(kit.size(), 8u);
  mdx::PdxBank bank;
  ASSERT_TRUE(bank.Load(BuildDrumPdx()));
  EXPECT_EQ(bank.UsedSamples(), 8);
  for (size_t n = 0; n < kit.size(); ++n) {
    // Two samples share a byte, so an odd count rounds up.
    EXPECT_EQ(bank.Sample(static_cast<int>(n)).size(), (kit[n].samples.size() + 1) / 2)
        << kit[n].name;
    const auto decoded = DecodeAdpcm(bank.Sample(static_cast<int>(n)));
    // The decoder yields two samples for each byte, so its output is cut to the original length
    // before comparing. The limit is lower than for the sine because noisy drums are harder to
    // follow.
    EXPECT_GT(Snr(kit[n].samples,
                  {decoded.begin(), decoded.begin() + static_cast<long>(kit[n].samples.size())}),
              8.0)
        << kit[n].name;
  }
}

}  // namespace
}  // namespace hibiki::pdx
