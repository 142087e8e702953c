// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "OpnaTestRig.h"

namespace hibiki::chips::testing {
namespace {

// Sets up FM voices through the chip's registers, renders them and compares the measured pitch,
// level or fall time with the value worked out from a formula or rate table. FallTime and
// EnvelopeSamples are the measured and the expected side of the envelope tests. Further tests
// check the timer flags to the exact sample and feed the chip pseudo-random writes. The rate here
// is a double, because the integer sample rate drops the fraction that the pitch comparisons need.
constexpr double kRate = Ym2608::kPc98Clock / 144.0;

TEST(OpnFmTest, SampleRateIsClockOver144) { EXPECT_EQ(Ym2608{}.SampleRate(), 55466u); }

TEST(OpnFmTest, PitchFollowsTheFnumFormulaWithinOneCent) {
  struct Case {
    uint16_t fnum;
    int block;
    uint8_t mul;
  };
  // The cases cover every block from 0 to 7, and multiplier 0, which counts as one half.
  const Case kCases[] = {{618, 4, 1}, {1093, 3, 1}, {309, 2, 1},  {1200, 5, 1}, {800, 1, 2},
                         {618, 4, 0}, {700, 3, 3},  {1500, 0, 7}, {2047, 6, 1}, {400, 7, 1}};
  for (const Case& c : kCases) {
    // A new rig per case, so that no phase or envelope carries over from the case before.
    OpnaRig rig;
    OpnOperator o;
    o.mul = c.mul;
    rig.Sine(0, c.fnum, c.block, o);
    // F-number 618 in block 4 gives about 261.5 Hz, and with mul 0 about 130.8 Hz.
    const double expected = FnumHz(c.fnum, c.block) * (c.mul ? c.mul : 0.5);
    const double measured = MeasureFrequency(rig.Render(32768), kRate);
    EXPECT_NEAR(Cents(measured, expected), 0.0, 1.0)
        << "fnum " << c.fnum << " block " << c.block << " mul " << int{c.mul};
  }
}

TEST(OpnFmTest, DetuneShiftsByTheTableAmount) {
  // fnum 1200 block 4: key code 19. DT 3 adds 10 phase steps, DT 7 takes them away.
  const double stepHz = kRate / 1048576.0;
  for (const auto& [dt, steps] : {std::pair{3, 10}, std::pair{7, -10}, std::pair{1, 3}}) {
    OpnaRig rig;
    OpnOperator o;
    o.dt = static_cast<uint8_t>(dt);
    rig.Sine(0, 1200, 4, o);
    const double measured = MeasureFrequency(rig.Render(65536), kRate);
    EXPECT_NEAR(measured - FnumHz(1200, 4), steps * stepHz, 0.05) << "dt " << dt;
  }
}

TEST(OpnFmTest, TotalLevelStepsAre075Db) {
  OpnaRig reference;
  reference.Sine(0, 1200, 4);
  const double full = Rms(reference.Render(8192), 1024);
  for (uint8_t tl : {1, 8, 20, 40}) {
    OpnaRig rig;
    OpnOperator o;
    o.tl = tl;
    rig.Sine(0, 1200, 4, o);
    // Levels are taken relative to a voice at total level 0, so the absolute output scale does not
    // matter. TL 8 should give -6 dB and TL 40 -30 dB.
    EXPECT_NEAR(Db(Rms(rig.Render(8192), 1024) / full), -0.75 * tl, 0.15) << "tl " << int{tl};
  }
}

// Samples from key-on until the sine's peak first falls `db` below its start.
size_t FallTime(OpnaRig& rig, double db, size_t limit) {
  constexpr size_t kWindow = 20;  // a period of the test tone and a little more
  // Renders the whole limit at once, so the rig has moved on by that much afterwards, wherever the
  // fall was found.
  const std::vector<double> x = rig.Render(limit);
  const double start = Peak(x, 0, kWindow);
  const double threshold = start * std::pow(10.0, -db / 20.0);
  // Each window holds at least one full period, so the zero crossings of the sine are not taken
  // for a fall. The result is a multiple of kWindow.
  for (size_t at = 0; at + kWindow <= x.size(); at += kWindow)
    if (Peak(x, at, at + kWindow) < threshold) return at;
  // A voice that never falls far enough returns the limit, which the callers' comparisons then
  // reject.
  return limit;
}

// Expected envelope time in samples to add `units` of attenuation at an effective rate.
double EnvelopeSamples(int rate, int units) {
  static constexpr double kSlow[4] = {4, 5, 6, 7}, kFast[4] = {8, 10, 12, 14};
  // The low two bits pick the average step and the rest the power of two. Rate 27 gives 7/8 / 2^5
  // = 0.0273 units per envelope clock, so 320 units take 3 · 320 / 0.0273, about 35109 samples.
  const double perClock = rate < 48 ? kSlow[rate & 3] / 8.0 / std::exp2(11 - rate / 4)
                                    : kFast[rate & 3] / 8.0 * std::exp2(rate / 4 - 12);
  return 3.0 * units / perClock;  // the envelope is clocked every third sample
}

TEST(OpnFmTest, EnvelopeTimesMatchTheRateTableWithinTwoPercent) {
  // fnum 1798 block 6 (3 kHz, 18 samples a period), key code 27: key scaling 0 adds 3.
  struct Case {
    bool release;
    uint8_t rate;  // DR or RR register value
  };
  const Case kCases[] = {{false, 12}, {false, 15}, {false, 18}, {false, 21},
                         {true, 4},   {true, 6},   {true, 9}};
  constexpr double kDb = 30;
  // One attenuation unit is 0.09375 dB, so 30 dB are 320 units.
  const int units = static_cast<int>(std::lround(kDb / 0.09375));
  for (const Case& c : kCases) {
    OpnaRig rig;
    OpnOperator o;
    // The lowest sustain level keeps the decay running past 30 dB; with the default of 0 it would
    // end at once.
    o.sl = 15;
    if (c.release)
      o.rr = c.rate;
    else
      o.dr = c.rate;
    rig.Sine(0, 1798, 6, o);
    int effective;
    if (c.release) {
      rig.Render(64);  // sounds at full level first
      rig.KeyOff(0);
      // RR 4 becomes 2 · 9 + 3 = 21.
      effective = 2 * (2 * c.rate + 1) + 3;  // RR counts as the 5-bit rate 2·RR + 1
    } else {
      effective = 2 * c.rate + 3;
    }
    const double expected = EnvelopeSamples(effective, units);
    // The limit leaves half as much again as expected, so an envelope that is too slow shows up as
    // a ratio well above 1.
    const auto measured =
        static_cast<double>(FallTime(rig, kDb, static_cast<size_t>(expected * 1.5) + 1024));
    // The fastest case, DR 21 at effective rate 45, lasts 1536 samples, so the window of 20 costs
    // at most 1.3 percent and stays within the tolerance.
    EXPECT_NEAR(measured / expected, 1.0, 0.02) << (c.release ? "RR " : "DR ") << int{c.rate};
  }
}

TEST(OpnFmTest, KeyScalingSpeedsUpHighNotes) {
  // KS 3 adds the whole key code (block 7: 28 + 3 = 31) instead of 31 >> 3 = 3.
  OpnaRig slow, fast;
  OpnOperator o;
  o.sl = 15;
  o.dr = 8;
  slow.Sine(0, 1798, 7, o);
  o.ks = 3;
  fast.Sine(0, 1798, 7, o);
  const size_t tSlow = FallTime(slow, 20, 400000), tFast = FallTime(fast, 20, 400000);
  // DR 8 gives rates 19 and 47 and a ratio of 128. The fast fall takes only about 730 samples,
  // where one window of 20 is nearly 3 percent, hence the wider tolerance.
  const double expected = EnvelopeSamples(16 + 3, 213) / EnvelopeSamples(16 + 31, 213);
  EXPECT_NEAR(static_cast<double>(tSlow) / static_cast<double>(tFast) / expected, 1.0, 0.1);
}

TEST(OpnFmTest, PanBitsRouteTheChannel) {
  struct Case {
    uint8_t pan;
    bool left, right;
  };
  for (const Case& c : {Case{0xC0, true, true}, Case{0x80, true, false}, Case{0x40, false, true},
                        Case{0, false, false}}) {
    OpnaRig rig;
    // Channel index 4 lies in the second register bank, so this also covers the pan register
    // there.
    rig.Sine(4, 1200, 4, {}, c.pan);
    std::vector<int16_t> buf(4096);
    rig.chip.Render(buf.data(), 2048);
    double l = 0, r = 0;
    for (size_t i = 0; i < 2048; ++i) {
      l = std::max(l, std::abs(static_cast<double>(buf[2 * i])));
      r = std::max(r, std::abs(static_cast<double>(buf[2 * i + 1])));
    }
    // Compares two truth values: a side has to be clearly audible or clearly not, just as the pan
    // bit says.
    EXPECT_EQ(l > 1000, c.left) << "pan " << int{c.pan};
    EXPECT_EQ(r > 1000, c.right) << "pan " << int{c.pan};
  }
}

TEST(OpnFmTest, ChannelsFourToSixNeedTheSixChannelMode) {
  OpnaRig rig;
  // Takes back the six-channel mode that the rig's constructor turns on.
  rig.chip.Write(0x29, 0);
  rig.Sine(3, 1200, 4);
  // Samples are whole numbers, so a peak below 1 means complete silence.
  EXPECT_LT(Peak(rig.Render(2048), 0, 2048), 1);
  rig.chip.Write(0x29, 0x80);
  // Key off and on again, so that the voice gets a fresh key-on after the mode has changed.
  rig.KeyOff(3);
  rig.KeyOn(3, kS1);
  EXPECT_GT(Peak(rig.Render(2048), 0, 2048), 4000);
}

TEST(OpnFmTest, Channel3SpecialModeGivesSlotsTheirOwnFrequencies) {
  // 0xA9/0xAD set S1, 0xAA/0xAE S2, 0xA8/0xAC S3; S4 keeps 0xA2/0xA6.
  struct Case {
    OpnSlot slot;
    uint8_t key;
    uint16_t lowReg;  // 0 = the channel's own F-number
  };
  for (const Case& c : {Case{kSlotS1, kS1, 0xA9}, Case{kSlotS2, kS2, 0xAA},
                        Case{kSlotS3, kS3, 0xA8}, Case{kSlotS4, kS4, 0}}) {
    OpnaRig rig;
    // The top two bits select the channel 3 mode; 0x40 gives mode 1, separate slot frequencies.
    rig.chip.Write(0x27, 0x40);
    // In algorithm 7 every slot goes straight to the output, so whichever one is keyed is heard by
    // itself.
    rig.Channel(2, 7);
    rig.Op(2, c.slot, {});
    rig.Pitch(2, 1000, 4);
    for (uint16_t low : {0xA8, 0xA9, 0xAA}) {  // a different pitch in every special register
      // The block and upper bits go to the register 4 above and are written before the low byte,
      // the same order as in the rig's Pitch.
      rig.chip.Write(static_cast<uint16_t>(low + 4), 4 << 3);
      rig.chip.Write(low, static_cast<uint8_t>(low == 0xA8 ? 0x40 : low == 0xA9 ? 0x80 : 0xC0));
    }
    rig.KeyOn(2, c.key);
    // The four possible F-numbers lie far apart, so a slot that reads the wrong register misses by
    // much more than a cent.
    const uint16_t fnum = c.lowReg == 0      ? 1000
                          : c.lowReg == 0xA8 ? 0x40
                          : c.lowReg == 0xA9 ? 0x80
                                             : 0xC0;
    EXPECT_NEAR(Cents(MeasureFrequency(rig.Render(32768), kRate), FnumHz(fnum, 4)), 0, 1)
        << "slot " << c.slot;
  }
}

TEST(OpnFmTest, AmplitudeLfoDepthFollowsAms) {
  // AMS 1, 2, 3 swing by about 1.4, 5.9 and 11.8 dB.
  struct Case {
    uint8_t ams;
    double db;
  };
  for (const Case& c : {Case{1, 1.4}, Case{2, 5.9}, Case{3, 11.8}}) {
    OpnaRig rig;
    rig.chip.Write(0x22, 0x08 | 0);  // slowest LFO: 128 steps of 109 samples
    OpnOperator o;
    // The LFO acts only on operators with this bit set; without it the level would stay flat.
    o.am = 1;
    rig.Channel(0, 7, 0, 0xC0, static_cast<uint8_t>(c.ams << 4));
    rig.Op(0, kSlotS1, o);
    rig.Pitch(0, 1798, 4);  // 760 Hz: two periods are 146 samples
    rig.KeyOn(0, kS1);
    // One LFO cycle is 109 · 128 = 13952 samples. Two of them are sure to hold both the loudest
    // and the quietest point.
    const std::vector<double> x = rig.Render(109 * 128 * 2);
    double low = 1e9, high = 0;
    // A window of two tone periods gives the momentary amplitude, and is short enough for the LFO
    // to move little within it.
    for (size_t at = 0; at + 146 <= x.size(); at += 146) {
      const double p = Peak(x, at, at + 146);
      low = std::min(low, p);
      high = std::max(high, p);
    }
    EXPECT_NEAR(Db(high / low), c.db, 0.3) << "ams " << int{c.ams};
  }
}

TEST(OpnFmTest, PitchLfoSwingsByThePmsDepth) {
  OpnaRig rig;
  rig.chip.Write(0x22, 0x08 | 0);  // about 4 Hz
  rig.Channel(0, 7, 0, 0xC0, 7);   // PMS 7: ±80 cents
  rig.Op(0, kSlotS1, {});
  rig.Pitch(0, 1200, 4);
  rig.KeyOn(0, kS1);
  // Half a second is about 27733 samples, nearly two LFO cycles, so both extremes of the swing
  // occur.
  const std::vector<double> x = rig.Render(static_cast<size_t>(kRate / 2));
  double low = 1e9, high = 0;
  // Each window holds about 9 periods of the 508 Hz tone but only 7 percent of an LFO cycle. The
  // windows overlap, so that one lies close to each extreme; what averaging remains is left to the
  // 8-cent tolerance.
  for (size_t at = 0; at + 1024 <= x.size(); at += 256) {
    const double f = MeasureFrequency(std::vector<double>(x.begin() + static_cast<long>(at),
                                                          x.begin() + static_cast<long>(at + 1024)),
                                      kRate);
    low = std::min(low, f);
    high = std::max(high, f);
  }
  EXPECT_NEAR(Cents(high, FnumHz(1200, 4)), 80, 8);
  EXPECT_NEAR(Cents(low, FnumHz(1200, 4)), -80, 8);
}

TEST(OpnaTimerTest, PeriodsFlagsAndReset) {
  Ym2608 chip;
  // Timer A has ten bits: 0xFF here are the upper eight and 0x25 the lower two, giving 1020.
  chip.Write(0x24, 0xFF);  // NA = 0x3FC..: 1024 - 1020 = 4 samples
  chip.Write(0x25, 0x00);
  chip.Write(0x26, 0xFE);  // 16 · 2 = 32 samples
  // The low two bits start both timers and the next two let them set their flags.
  chip.Write(0x27, 0x0F);
  EXPECT_EQ(chip.SamplesUntilOverflow(0), 4u);
  EXPECT_EQ(chip.SamplesUntilOverflow(1), 32u);
  std::vector<int16_t> buf(2 * 64);
  // Three samples and then one more show that the flag comes with the fourth sample and not
  // before.
  chip.Render(buf.data(), 3);
  EXPECT_EQ(chip.ReadStatus(), 0);
  chip.Render(buf.data(), 1);
  EXPECT_EQ(chip.ReadStatus(), Ym2608::kTimerA);
  // 3 + 1 + 28 = 32 samples in all, the exact moment of timer B's first overflow.
  chip.Render(buf.data(), 28);
  EXPECT_EQ(chip.ReadStatus(), Ym2608::kTimerA | Ym2608::kTimerB);
  chip.Write(0x27, 0x1F);  // reset A's flag, keep both running
  EXPECT_EQ(chip.ReadStatus(), Ym2608::kTimerB);
  chip.Write(0x110, 0x80);  // reset every flag
  EXPECT_EQ(chip.ReadStatus(), 0);
}

TEST(OpnaTimerTest, FlagsStayDownWhenNotEnabledOrMasked) {
  Ym2608 chip;
  chip.Write(0x26, 0xFF);
  chip.Write(0x27, 0x02);  // B runs without its flag
  std::vector<int16_t> buf(2 * 64);
  // Timer B overflows every 16 samples here, so 64 samples give it four chances to raise the flag.
  chip.Render(buf.data(), 64);
  EXPECT_EQ(chip.ReadStatus(), 0);
  chip.Write(0x110, 0x02);  // mask B
  // The flag is now enabled in the timer (0x08), so only the mask can keep it down.
  chip.Write(0x27, 0x0A);
  chip.Render(buf.data(), 64);
  EXPECT_EQ(chip.ReadStatus(), 0);
}

TEST(OpnaRobustnessTest, AnyRegisterWriteIsSafe) {
  Ym2608 chip;
  std::vector<int16_t> buf(2 * 256);
  // A fixed seed repeats the same sequence on every run, so a failure can be reproduced. The
  // unsigned arithmetic wraps by definition.
  uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < 64; ++i) {
      seed = seed * 1103515245 + 12345;
      // Nine address bits reach both banks, including registers without a function.
      chip.Write(static_cast<uint16_t>((seed >> 8) & 0x1FF), static_cast<uint8_t>(seed >> 20));
    }
    chip.Render(buf.data(), 256);
    (void)chip.Read(0x108);
  }
  // Nothing about the sound is checked; getting here without a crash or a sanitizer report is the
  // result.
  SUCCEED();
}

}  // namespace
}  // namespace hibiki::chips::testing
