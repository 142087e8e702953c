// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "pcm/YamahaAdpcm.h"

namespace hibiki::chips::pcm {
namespace {

TEST(YamahaAdpcmTest, DecodesAKnownStream) {
  // Worked by hand: value += ±(2m + 1)·step/8, step = step·f[m]/64.
  struct Step {
    uint8_t nibble;
    int32_t value, step;
  };
  // First row from value 0 and step 127: 15 · 127 / 8 gives 238, and 127 · 153 / 64 gives 303.
  // Both round down.
  const Step kSteps[] = {
      {0x7, 238, 303}, {0x7, 806, 724}, {0xF, -551, 1730}, {0x0, -335, 1540}, {0x4, 1397, 1852}};
  YamahaAdpcmDecoder d;
  // One decoder runs through all rows, so each row depends on those before it.
  for (const Step& s : kSteps) {
    EXPECT_EQ(d.Decode(s.nibble), s.value) << "nibble " << int{s.nibble};
    EXPECT_EQ(d.Step(), s.step);
  }
}

TEST(YamahaAdpcmTest, StepAndValueStayWithinTheirLimits) {
  YamahaAdpcmDecoder d;
  // Magnitude 0 would shrink the step to 113; the clamp holds it at 127.
  for (int i = 0; i < 40; ++i) d.Decode(0x0);
  EXPECT_EQ(d.Step(), YamahaAdpcmDecoder::kMinStep);
  // The step reaches its ceiling after seven of these.
  for (int i = 0; i < 40; ++i) d.Decode(0x7);
  EXPECT_EQ(d.Step(), YamahaAdpcmDecoder::kMaxStep);
  EXPECT_EQ(d.Value(), 32767);
  for (int i = 0; i < 40; ++i) d.Decode(0xF);
  EXPECT_EQ(d.Value(), -32768);
}

// The index counts nibbles, so index 2 is the high half of byte 1.
TEST(YamahaAdpcmTest, HighNibbleComesFirst) {
  const uint8_t data[] = {0x12, 0xAB};
  EXPECT_EQ(AdpcmNibble(data, 0), 0x1);
  EXPECT_EQ(AdpcmNibble(data, 1), 0x2);
  EXPECT_EQ(AdpcmNibble(data, 2), 0xA);
  EXPECT_EQ(AdpcmNibble(data, 3), 0xB);
}

}  // namespace
}  // namespace hibiki::chips::pcm
