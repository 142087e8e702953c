// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ssg.h"
#include "fm/SignalMeasure.h"

namespace hibiki::chips::opna {
namespace {

using testing::MeasureFrequency;

// Each test programs a fresh SSG through its registers, renders a block of frames and checks a
// property of the resulting waveform against the clock arithmetic. RenderSsg is the shared path
// from chip to numbers, and the tests then measure a frequency, count changes between neighbouring
// frames or read single levels. Tone, noise and envelope use channel A alone, and the mixer in
// register 7 is active low, so a 0 bit lets a source through.
constexpr double kRate = 7987200.0 / 144.0;
// 998400 Hz, which is 18 SSG clocks for each output frame at kRate.
constexpr double kSsgClock = 7987200.0 / 8.0;

// removeDc centres the wave on zero for the frequency measurement. Level checks must pass false: a
// held level minus its own mean would be 0.
std::vector<double> RenderSsg(Ssg& ssg, size_t frames, bool removeDc) {
  std::vector<int32_t> raw(frames);
  ssg.Render(raw.data(), frames);
  double mean = 0;
  for (int32_t v : raw) mean += v;
  mean = removeDc ? mean / static_cast<double>(frames) : 0;
  std::vector<double> out(frames);
  for (size_t i = 0; i < frames; ++i) out[i] = raw[i] - mean;
  return out;
}

TEST(SsgTest, TonePeriodGivesClockOver128Tp) {
  for (uint16_t tp : {1000, 284, 142, 71, 30, 0xFFF}) {
    Ssg ssg;
    ssg.Write(0, static_cast<uint8_t>(tp));
    ssg.Write(1, static_cast<uint8_t>(tp >> 8));
    ssg.Write(7, 0x3E);  // tone A only
    ssg.Write(8, 15);
    // TP 1000 gives 998400 / 16000 = 62.4 Hz, and the longest period, 4095, gives 15.2 Hz, so the
    // run of about 2.4 s still holds some 36 cycles.
    const double expected = kSsgClock / (16.0 * tp);
    const double measured = MeasureFrequency(RenderSsg(ssg, 131072, true), kRate);
    EXPECT_NEAR(measured / expected, 1.0, 0.002) << "TP " << tp;
  }
}

TEST(SsgTest, NoiseShiftsAtClockOver16Np) {
  // A random bit changes on about half of the shifts.
  for (uint8_t np : {31, 16, 8}) {
    Ssg ssg;
    ssg.Write(6, np);
    ssg.Write(7, 0x37);  // noise A only
    ssg.Write(8, 15);
    const std::vector<double> x = RenderSsg(ssg, 262144, false);
    size_t changes = 0;
    for (size_t i = 1; i < x.size(); ++i) changes += x[i] != x[i - 1];
    // For NP 31 this is about 2013 shifts a second over 4.73 s, or 9513 shifts and some 4757
    // expected changes. Even NP 8 leaves about seven frames between shifts.
    const double shifts = kSsgClock / (16.0 * np) * static_cast<double>(x.size()) / kRate;
    EXPECT_NEAR(changes / (shifts / 2), 1.0, 0.05) << "NP " << int{np};
  }
}

TEST(SsgTest, FixedLevelsStepBy3Db) {
  auto levelOf = [](uint8_t volume) {
    Ssg ssg;
    ssg.Write(7, 0x3F);  // tone and noise off: the channel holds its level
    ssg.Write(8, volume);
    return RenderSsg(ssg, 4, false)[3];
  };
  EXPECT_EQ(levelOf(0), 0);
  EXPECT_EQ(levelOf(15), Ssg::kFullScale);
  // Starts at 2 because level 0 is silent and cannot be the divisor of a ratio.
  for (uint8_t v = 2; v <= 15; ++v)
    EXPECT_NEAR(testing::Db(levelOf(v) / levelOf(static_cast<uint8_t>(v - 1))), 3.0, 0.05);
}

// Each envelope period classified as 'D' (falling), 'U' (rising), 'H' (held loud) or 'S' (silent).
struct EnvelopeShape {
  uint8_t shape;
  const char* periods;
};

class SsgEnvelopeTest : public ::testing::TestWithParam<EnvelopeShape> {};

TEST_P(SsgEnvelopeTest, FollowsItsShape) {
  Ssg ssg;
  ssg.Write(7, 0x3F);
  ssg.Write(8, 0x10);  // channel A follows the envelope
  ssg.Write(11, 10);   // 32 steps of 80 SSG clocks: 2560 clocks = 142.2 samples a period
  ssg.Write(12, 0);
  ssg.Write(13, GetParam().shape);
  const std::vector<double> x = RenderSsg(ssg, 142 * 4 + 8, false);
  std::string seen;
  for (int p = 0; p < 4; ++p) {
    // Frames 20 and 120 lie well inside a period, so the 0.2 frame by which 142 falls short of the
    // true length does no harm over four periods.
    const double early = x[static_cast<size_t>(142 * p + 20)],
                 late = x[static_cast<size_t>(142 * p + 120)];
    if (early == late)
      seen += early == 0 ? 'S' : 'H';
    else
      seen += early > late ? 'D' : 'U';
  }
  EXPECT_EQ(seen, GetParam().periods) << "shape " << int{GetParam().shape};
}

// Shapes 0 to 3 and 4 to 7 are covered by their first and last members; 8 to 15 are all listed.
INSTANTIATE_TEST_SUITE_P(Shapes, SsgEnvelopeTest,
                         ::testing::Values(EnvelopeShape{0, "DSSS"}, EnvelopeShape{3, "DSSS"},
                                           EnvelopeShape{4, "USSS"}, EnvelopeShape{7, "USSS"},
                                           EnvelopeShape{8, "DDDD"}, EnvelopeShape{9, "DSSS"},
                                           EnvelopeShape{10, "DUDU"}, EnvelopeShape{11, "DHHH"},
                                           EnvelopeShape{12, "UUUU"}, EnvelopeShape{13, "UHHH"},
                                           EnvelopeShape{14, "UDUD"}, EnvelopeShape{15, "USSS"}));

TEST(SsgTest, EnvelopeRunsThirtyTwoStepsPerPeriod) {
  Ssg ssg;
  ssg.Write(7, 0x3F);
  ssg.Write(8, 0x10);
  ssg.Write(11, 100);  // 8 · 100 = 800 SSG clocks a step: 44.4 samples
  ssg.Write(13, 12);   // rising saw
  const std::vector<double> x = RenderSsg(ssg, 1600, false);
  size_t changes = 0;
  for (size_t i = 1; i < x.size(); ++i) changes += x[i] != x[i - 1];
  // 1600 · 18 / 800 = 36 steps, more than one period, so the jump back to silence counts as a
  // change too. An envelope of only 16 levels would give about half as many.
  EXPECT_NEAR(static_cast<double>(changes), 1600.0 * 18 / 800, 1.0);
}

TEST(SsgTest, RegistersReadBack) {
  Ssg ssg;
  // All registers are written before any is read, each with its own value, so a write that lands
  // in another register shows up.
  for (uint8_t r = 0; r < 16; ++r) ssg.Write(r, static_cast<uint8_t>(0xA0 + r));
  for (uint8_t r = 0; r < 16; ++r) EXPECT_EQ(ssg.Read(r), 0xA0 + r);
}

}  // namespace
}  // namespace hibiki::chips::opna
