// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "OpmTables.h"
#include "OpmTestRig.h"
#include "ym2151/Ym2151.h"

namespace hibiki::chips {
namespace {

using testing::Amplitude;
using testing::Cents;
using testing::Db;
using testing::kC1;
using testing::kC2;
using testing::kKeyBit;
using testing::kM1;
using testing::kM2;
using testing::MeasureFrequency;
using testing::NominalHz;
using testing::OperatorSetup;
using testing::OpmRig;
using testing::Peak;
using testing::Rms;

constexpr double kRate = 62500.0;
constexpr double kClock = 4000000.0;
constexpr int kValidNotes[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};

TEST(Ym2151Pitch, SampleRateIsClockOver64) {
  EXPECT_EQ(Ym2151().SampleRate(), 62500u);
  EXPECT_EQ(Ym2151(3579545).SampleRate(), 55930u);
}

// Every key code and fraction of octaves 0..7: the phase step the chip uses
// gives the nominal pitch within a cent.
TEST(Ym2151Pitch, EveryKeyCodeAndFractionWithinOneCent) {
  double worst = 0;
  for (int octave = 0; octave < 8; ++octave)
    for (int note : kValidNotes)
      for (int kf = 0; kf < 64; ++kf) {
        const auto kc = static_cast<uint8_t>(octave << 4 | note);
        const double step =
            static_cast<double>(opm::PitchStep(opm::PitchOf(kc, static_cast<uint8_t>(kf << 2))));
        const double hz = step / std::exp2(32) * kRate;
        worst = std::max(worst, std::abs(Cents(hz, NominalHz(kc, kf, kClock))));
      }
  EXPECT_LT(worst, 1.0);
}

// The rendered waveform has the same pitch, across octaves and fractions.
TEST(Ym2151Pitch, RenderedFrequencyWithinOneCent) {
  struct Case {
    uint8_t kc;
    int kf;
  };
  const Case cases[] = {{0x4A, 0}, {0x00, 0},  {0x0E, 63}, {0x15, 17}, {0x26, 40}, {0x32, 1},
                        {0x48, 5}, {0x59, 32}, {0x6C, 50}, {0x70, 0},  {0x7E, 63}, {0x3E, 0}};
  for (const Case& c : cases) {
    OpmRig rig;
    rig.Sine(0, c.kc, static_cast<uint8_t>(c.kf));
    const double hz = MeasureFrequency(rig.Render(32768), kRate);
    EXPECT_NEAR(Cents(hz, NominalHz(c.kc, c.kf, kClock)), 0.0, 1.0)
        << "kc " << int(c.kc) << " kf " << c.kf;
  }
  OpmRig a4;
  a4.Sine(0, 0x4A);
  EXPECT_NEAR(MeasureFrequency(a4.Render(32768), kRate), 491.7, 0.3);
}

TEST(Ym2151Pitch, A4Is440HzAtTheNominalClock) {
  OpmRig rig{Ym2151(3579545)};
  rig.Sine(0, 0x4A);
  EXPECT_NEAR(Cents(MeasureFrequency(rig.Render(32768), 55930.0), 440.0), 0.0, 1.0);
}

double FullScale();

// Drivers glide by rewriting KC/KF of a sounding note: the pitch follows at
// once and the note is not keyed again (its envelope carries on).
TEST(Ym2151Pitch, PitchChangesOfASoundingNoteApplyWithoutRetrigger) {
  OpmRig rig;
  OperatorSetup s;
  s.d1r = 12;  // decaying: a new attack would jump back to full level
  s.d1l = 15;
  rig.Sine(0, 0x4A, 0, s);
  const auto before = rig.Render(16384);
  rig.Pitch(0, 0x5A, 32);
  rig.KeyOn(0, kKeyBit[kM1]);  // already on: no new attack
  const auto after = rig.Render(16384);
  EXPECT_NEAR(Cents(MeasureFrequency(after, kRate), NominalHz(0x5A, 32, kClock)), 0.0, 1.0);
  const double end = Peak(before, 16384 - 512, 16384);
  EXPECT_LT(end, 0.5 * FullScale());
  EXPECT_LE(Peak(after, 0, 512), end * 1.02);
}

TEST(Ym2151Pitch, MultiplierScalesFrequency) {
  const double base = NominalHz(0x2A, 0, kClock);
  for (int mul = 0; mul < 16; ++mul) {
    OpmRig rig;
    OperatorSetup s;
    s.mul = static_cast<uint8_t>(mul);
    rig.Sine(0, 0x2A, 0, s);
    const double expected = base * (mul == 0 ? 0.5 : mul);
    EXPECT_NEAR(Cents(MeasureFrequency(rig.Render(32768), kRate), expected), 0.0, 1.0)
        << "mul " << mul;
  }
}

TEST(Ym2151Pitch, Dt2AddsItsFixedIntervals) {
  // 0, +600, +781.25, +950 cents.
  const double cents[4] = {0, 600, 781.25, 950};
  for (int dt2 = 0; dt2 < 4; ++dt2) {
    OpmRig rig;
    OperatorSetup s;
    s.dt2 = static_cast<uint8_t>(dt2);
    rig.Sine(0, 0x3A, 0, s);
    const double measured =
        Cents(MeasureFrequency(rig.Render(32768), kRate), NominalHz(0x3A, 0, kClock));
    EXPECT_NEAR(measured, cents[dt2], 1.0) << "dt2 " << dt2;
  }
}

TEST(Ym2151Pitch, Dt1DetunesUpAndDownByTheTableAmount) {
  // DT1 adds table units of the 20-bit phase counter per sample, scaled by the multiplier.
  const uint8_t kc = 0x7A;  // five-bit key code 30
  const int table[4] = {0, 8, 16, 22};
  OpmRig plain;
  plain.Sine(0, kc);
  const double base = MeasureFrequency(plain.Render(32768), kRate);
  for (int dt1 = 1; dt1 < 8; ++dt1) {
    if (dt1 == 4) continue;
    OpmRig rig;
    OperatorSetup s;
    s.dt1 = static_cast<uint8_t>(dt1);
    rig.Sine(0, kc, 0, s);
    const double shift = MeasureFrequency(rig.Render(32768), kRate) - base;
    const double expected = (dt1 < 4 ? 1 : -1) * table[dt1 & 3] * kRate / std::exp2(20);
    EXPECT_NEAR(shift, expected, 0.05) << "dt1 " << dt1;
  }
}

TEST(Ym2151Level, TotalLevelStepsAreThreeQuartersOfADecibel) {
  auto level = [](int tl) {
    OpmRig rig;
    OperatorSetup s;
    s.tl = static_cast<uint8_t>(tl);
    rig.Sine(0, 0x4A, 0, s);
    return Rms(rig.Render(8192), 64);
  };
  const double ref = level(0);
  EXPECT_NEAR(ref * std::sqrt(2.0), 8168, 40);  // a full-scale operator is 14 bits
  for (int tl : {1, 2, 3, 8, 16, 32, 48, 64}) {
    // The chip truncates its 14-bit output, so quiet levels lose up to one step.
    const double amplitude = 8168 * std::pow(10.0, -0.75 * tl / 20);
    const double tolerance = 0.1 + 2 * Db(1 + 1 / amplitude);
    EXPECT_NEAR(Db(level(tl) / ref), -0.75 * tl, tolerance) << "tl " << tl;
  }
}

// Envelope helpers: a high sine whose peak per short window follows the envelope.
constexpr uint8_t kEnvelopeKc = 0x7E;  // five-bit key code 31: key scaling 0 adds 3 to rates
constexpr size_t kWindow = 16;

std::vector<double> Envelope(const std::vector<double>& x) {
  std::vector<double> e;
  for (size_t i = 0; i + kWindow <= x.size(); i += kWindow) e.push_back(Peak(x, i, i + kWindow));
  return e;
}

double FullScale() { return 8168.0; }

// Time in ms until the envelope first falls below `db` (negative) of full scale.
double TimeToFall(const std::vector<double>& env, double db) {
  const double threshold = FullScale() * std::pow(10.0, db / 20.0);
  for (size_t i = 0; i < env.size(); ++i)
    if (env[i] < threshold) return static_cast<double>(i * kWindow) * 1000.0 / kRate;
  return -1;
}

// Hardware decay speed: rate 4k + r moves the attenuation (0.09375 dB units) by
// (4 + r) / 8 every 2^(11 - k) envelope clocks below rate 48, by (4 + r) / 8 · 2^(k - 11)
// every clock from 48, and by 8 every clock from 60; the envelope clock is clock / 192.
double DecayMs(int rate, double units) {
  double perClock = 0;
  const int k = rate / 4, r = rate % 4;
  if (rate >= 60)
    perClock = 8;
  else if (rate >= 48)
    perClock = (4 + r) / 8.0 * std::exp2(k - 11);
  else
    perClock = (4 + r) / 8.0 / std::exp2(11 - k);
  return units / perClock * 3.0 / kRate * 1000.0;
}

TEST(Ym2151Envelope, DecayTimesMatchTheRateTable) {
  for (int d1r : {10, 12, 16, 20, 22, 23, 24, 26, 28}) {
    OpmRig rig;
    OperatorSetup s;
    s.d1r = static_cast<uint8_t>(d1r);
    s.d1l = 15;
    rig.Sine(0, kEnvelopeKc, 0, s);
    const int rate = 2 * d1r + 3;
    const double expected = DecayMs(rate, 512);  // 48 dB
    const auto frames = static_cast<size_t>(expected * 1.2 * kRate / 1000) + 256;
    const double measured = TimeToFall(Envelope(rig.Render(frames)), -48.0);
    EXPECT_NEAR(measured, expected, expected * 0.02 + 0.3) << "d1r " << d1r;
  }
}

TEST(Ym2151Envelope, KeyScalingSpeedsUpHighNotes) {
  // KS 3 adds the whole five-bit key code (31): D1R 8 becomes rate 47.
  OpmRig rig;
  OperatorSetup s;
  s.d1r = 8;
  s.ks = 3;
  s.d1l = 15;
  rig.Sine(0, kEnvelopeKc, 0, s);
  const double expected = DecayMs(47, 512);
  const double measured = TimeToFall(Envelope(rig.Render(20000)), -48.0);
  EXPECT_NEAR(measured, expected, expected * 0.02 + 0.3);
}

TEST(Ym2151Envelope, ReleaseUsesFourTimesRrPlusTwo) {
  for (int rr : {3, 5, 8}) {
    OpmRig rig;
    OperatorSetup s;
    s.rr = static_cast<uint8_t>(rr);
    rig.Sine(0, kEnvelopeKc, 0, s);
    rig.Render(300);
    rig.KeyOff(0);
    const double expected = DecayMs(4 * rr + 2 + 3, 512);
    const auto frames = static_cast<size_t>(expected * 1.2 * kRate / 1000) + 256;
    const double measured = TimeToFall(Envelope(rig.Render(frames)), -48.0);
    EXPECT_NEAR(measured, expected, expected * 0.02 + 0.3) << "rr " << rr;
  }
}

// Attack from silence: at each update the attenuation A falls by ((A + 1) · n) / 16,
// n from the same rate patterns as the decay. Times until A reaches 64 (-6 dB)
// for the chip started from reset and keyed at once, at 62.5 kHz.
TEST(Ym2151Envelope, AttackTimesMatchTheRateTable) {
  struct Case {
    int ar;
    double ms;  // effective rate 2·AR + 3
  };
  const Case cases[] = {{6, 565.232}, {8, 282.608}, {10, 141.296}, {12, 70.64}};
  for (const Case& c : cases) {
    OpmRig rig;
    OperatorSetup s;
    s.ar = static_cast<uint8_t>(c.ar);
    rig.Sine(0, kEnvelopeKc, 0, s);
    const auto env = Envelope(rig.Render(static_cast<size_t>(c.ms * 1.2 * kRate / 1000) + 256));
    double measured = -1;
    for (size_t i = 0; i < env.size(); ++i)
      if (env[i] >= FullScale() * std::pow(10.0, -6.25 / 20)) {
        measured = static_cast<double>(i * kWindow) * 1000.0 / kRate;
        break;
      }
    EXPECT_NEAR(measured, c.ms, c.ms * 0.02) << "ar " << c.ar;
  }
  OpmRig rig;  // from rate 62 the attack is immediate
  OperatorSetup s;
  s.ar = 31;
  rig.Sine(0, kEnvelopeKc, 0, s);
  EXPECT_GT(Peak(rig.Render(16), 0, 16), FullScale() * 0.95);
}

TEST(Ym2151Envelope, DecayStopsAtTheSustainLevel) {
  for (int d1l : {1, 2, 4, 7, 10}) {
    OpmRig rig;
    OperatorSetup s;
    s.d1r = 31;
    s.d1l = static_cast<uint8_t>(d1l);
    rig.Sine(0, 0x4A, 0, s);
    const auto x = rig.Render(16384);
    EXPECT_NEAR(Db(Rms(x, 8192) * std::sqrt(2.0) / FullScale()), -3.0 * d1l, 0.15) << "d1l " << d1l;
  }
  OpmRig rig;  // D1L 15 is 93 dB down: silent in 14 bits
  OperatorSetup s;
  s.d1r = 31;
  s.d1l = 15;
  rig.Sine(0, 0x4A, 0, s);
  EXPECT_EQ(Peak(rig.Render(16384), 8192, 16384), 0.0);
}

TEST(Ym2151Envelope, SecondDecayContinuesFromTheSustainLevel) {
  OpmRig rig;
  OperatorSetup s;
  s.d1r = 31;
  s.d1l = 2;   // -6 dB
  s.d2r = 20;  // rate 43
  rig.Sine(0, kEnvelopeKc, 0, s);
  const double expected =
      DecayMs(43, 512 - 64) + 0.7;  // from -6 dB to -48 dB, after ~0.7 ms of first decay
  const double measured = TimeToFall(Envelope(rig.Render(8000)), -48.0);
  EXPECT_NEAR(measured, expected, expected * 0.03 + 0.3);
}

// Four unmodulated operators with connection 7 add up as four plain sines.
TEST(Ym2151Connection, Connection7IsTheSumOfFourSines) {
  OpmRig rig;
  rig.Channel(0, 7);
  const int muls[4] = {1, 2, 3, 5};
  for (int slot = 0; slot < 4; ++slot) {
    OperatorSetup s;
    s.mul = static_cast<uint8_t>(muls[slot]);
    s.tl = static_cast<uint8_t>(4 * slot);
    rig.Op(0, static_cast<testing::Slot>(slot), s);
  }
  rig.Pitch(0, 0x3A);
  rig.KeyOn(0, 0x78);
  const auto x = rig.Render(8192);
  const double f = NominalHz(0x3A, 0, kClock);
  double dot = 0, xx = 0, yy = 0;
  for (size_t n = 0; n < x.size(); ++n) {
    double y = 0;
    for (int slot = 0; slot < 4; ++slot)
      y += FullScale() * std::pow(10.0, -3.0 * slot / 20.0) *
           std::sin(2 * std::numbers::pi * f * muls[slot] * static_cast<double>(n) / kRate);
    dot += x[n] * y;
    xx += x[n] * x[n];
    yy += y * y;
  }
  EXPECT_GT(dot / std::sqrt(xx * yy), 0.999);
  EXPECT_NEAR(Db(std::sqrt(xx / yy)), 0.0, 0.1);
}

// Carriers of each connection: keying only that operator is audible.
TEST(Ym2151Connection, CarriersOfEachConnection) {
  const bool carrier[8][4] = {// M1, M2, C1, C2
                              {false, false, false, true}, {false, false, false, true},
                              {false, false, false, true}, {false, false, false, true},
                              {false, false, true, true},  {false, true, true, true},
                              {false, true, true, true},   {true, true, true, true}};
  for (int con = 0; con < 8; ++con)
    for (int slot = 0; slot < 4; ++slot) {
      OpmRig rig;
      rig.Channel(0, con);
      rig.Op(0, static_cast<testing::Slot>(slot), {});
      rig.Pitch(0, 0x4A);
      rig.KeyOn(0, kKeyBit[slot]);
      const bool audible = Rms(rig.Render(2048), 256) > 1000;
      EXPECT_EQ(audible, carrier[con][slot]) << "con " << con << " slot " << slot;
    }
}

// Connection 0: a modulator changes the carrier's spectrum (sidebands appear).
TEST(Ym2151Connection, ModulatorAddsSidebands) {
  OpmRig rig;
  rig.Channel(0, 4);
  OperatorSetup mod;
  mod.tl = 20;
  rig.Op(0, kM1, mod);
  rig.Op(0, kC1, {});
  rig.Pitch(0, 0x4A);
  rig.KeyOn(0, kKeyBit[kM1] | kKeyBit[kC1]);
  const auto x = rig.Render(16384);
  const double f = NominalHz(0x4A, 0, kClock);
  EXPECT_GT(Amplitude(x, 2 * f, kRate), 0.1 * Amplitude(x, f, kRate));
}

// Operator 1 feedback: FB n feeds back the mean of its last two outputs with a
// phase swing of π/16 · 2^(n-1) at full output (4π at 7). The swing follows the
// operator's own level, so FB 7 with operator 1 at TL 18 (-13.5 dB), the way
// voices use it, gives the near-saw spectrum (harmonic n at about 1/n); at full
// level it breaks into a harsh, noisy buzz.
std::vector<double> FeedbackTone(int fb, uint8_t tl) {
  OpmRig rig;
  rig.Channel(0, 7, fb);
  OperatorSetup s;
  s.tl = tl;
  rig.Op(0, kM1, s);
  rig.Pitch(0, 0x2A);
  rig.KeyOn(0, kKeyBit[kM1]);
  return rig.Render(32768);
}

TEST(Ym2151Connection, Feedback7GivesANearSawSpectrum) {
  const double f = NominalHz(0x2A, 0, kClock);
  const auto saw = FeedbackTone(7, 18);
  const double a1 = Amplitude(saw, f, kRate);
  for (int n = 2; n <= 8; ++n) {
    const double ratio = Amplitude(saw, n * f, kRate) / a1;
    EXPECT_GT(ratio, 0.7 / n) << "harmonic " << n;
    EXPECT_LT(ratio, 1.3 / n) << "harmonic " << n;
  }
  double previous = 0;  // more feedback, brighter tone
  for (int fb = 1; fb <= 7; ++fb) {
    const auto x = FeedbackTone(fb, 18);
    const double h2 = Amplitude(x, 2 * f, kRate) / Amplitude(x, f, kRate);
    EXPECT_GT(h2, previous) << "fb " << fb;
    previous = h2;
  }
  const auto pure = FeedbackTone(0, 0);
  EXPECT_LT(Amplitude(pure, 2 * f, kRate), 0.01 * Amplitude(pure, f, kRate));
  // FB 7 at full level: the energy no longer sits in the fundamental.
  const auto buzz = FeedbackTone(7, 0);
  EXPECT_LT(Amplitude(buzz, f, kRate) / std::sqrt(2.0), 0.5 * Rms(buzz));
}

TEST(Ym2151Output, LeftRightEnablesPerChannel) {
  OpmRig rig;
  rig.Sine(0, 0x4A);
  rig.Channel(0, 7, 0, 0x40);  // left only
  std::vector<int16_t> buf(4096);
  rig.chip.Generate(buf.data(), 2048);
  double l = 0, r = 0;
  for (size_t i = 0; i < 2048; ++i) {
    l = std::max(l, std::abs(double(buf[2 * i])));
    r = std::max(r, std::abs(double(buf[2 * i + 1])));
  }
  EXPECT_GT(l, 7000);
  EXPECT_EQ(r, 0);
}

TEST(Ym2151Output, EightLoudChannelsClipAtSixteenBits) {
  OpmRig rig;
  for (int ch = 0; ch < 8; ++ch) {
    rig.Channel(ch, 7);
    for (int slot = 0; slot < 4; ++slot) rig.Op(ch, static_cast<testing::Slot>(slot), {});
    rig.Pitch(ch, 0x4A);
    rig.KeyOn(ch, 0x78);
  }
  const auto x = rig.Render(4096);
  const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
  // Clipped to 16 bits, then the DAC's 10-bit mantissa keeps 511 · 64 and -512 · 64.
  EXPECT_EQ(*hi, 32704);
  EXPECT_EQ(*lo, -32768);
  // Clipping, not wrapping: the waveform keeps the sign of the sine.
  OpmRig one;
  one.Sine(0, 0x4A);
  const auto y = one.Render(4096);
  for (size_t i = 0; i < x.size(); ++i)
    if (std::abs(y[i]) > 2000) {
      ASSERT_EQ(x[i] > 0, y[i] > 0) << i;
    }
}

TEST(Ym2151Timers, TimerBOverflowPeriod) {
  for (int nb : {0, 100, 200, 255}) {
    Ym2151 chip;
    chip.Write(0x12, static_cast<uint8_t>(nb));
    chip.Write(0x14, 0x3A);  // reset flags, IRQ enable B, load B
    std::vector<size_t> overflows;
    int16_t frame[2];
    for (size_t n = 1; n <= 16 * 256 * 3 + 10 && overflows.size() < 3; ++n) {
      chip.Generate(frame, 1);
      if (chip.ReadStatus() & 2) {
        overflows.push_back(n);
        chip.Write(0x14, 0x2A);  // clear B flag, keep it running
      }
    }
    ASSERT_EQ(overflows.size(), 3u) << "nb " << nb;
    // 1024 · (256 - NB) clocks = 16 · (256 - NB) samples at 62500 Hz.
    EXPECT_EQ(overflows[1] - overflows[0], 16u * (256u - static_cast<unsigned>(nb)));
    EXPECT_EQ(overflows[2] - overflows[1], 16u * (256u - static_cast<unsigned>(nb)));
    EXPECT_EQ(overflows[0], 16u * (256u - static_cast<unsigned>(nb)));
  }
}

TEST(Ym2151Timers, TimerAOverflowPeriodAndFlags) {
  Ym2151 chip;
  chip.Write(0x10, 0xC8);  // NA = 800
  chip.Write(0x11, 0x00);
  chip.Write(0x14, 0x15);  // reset A flag, IRQ enable A, load A
  std::vector<int16_t> buf(2 * 224);
  chip.Generate(buf.data(), 223);
  EXPECT_EQ(chip.ReadStatus(), 0);
  chip.Generate(buf.data(), 1);
  EXPECT_EQ(chip.ReadStatus(), 1);  // 64 · (1024 - 800) clocks = 224 samples
  chip.Write(0x14, 0x15);
  EXPECT_EQ(chip.ReadStatus(), 0);
  chip.Write(0x14, 0x00);  // stopped: no more flags
  chip.Generate(buf.data(), 224);
  chip.Generate(buf.data(), 224);
  EXPECT_EQ(chip.ReadStatus(), 0);
}

TEST(Ym2151Timers, SamplesUntilOverflowPredictsTheFlag) {
  Ym2151 chip;
  chip.Write(0x12, 0xC8);
  chip.Write(0x14, 0x0A);
  std::vector<int16_t> buf(2 * 4096);
  chip.Generate(buf.data(), 100);
  const uint32_t left = chip.SamplesUntilOverflow(1);
  EXPECT_EQ(left, 16u * 56u - 100u);
  chip.Generate(buf.data(), left - 1);
  EXPECT_EQ(chip.ReadStatus() & 2, 0);
  chip.Generate(buf.data(), 1);
  EXPECT_EQ(chip.ReadStatus() & 2, 2);
  EXPECT_EQ(chip.SamplesUntilOverflow(1), 16u * 56u);
  EXPECT_EQ(chip.SamplesUntilOverflow(0), 0u);  // timer A stopped
}

// Composite sine mode: each timer A overflow keys every slot on for one sample.
TEST(Ym2151Timers, CsmKeysOnAtTimerAOverflow) {
  OpmRig rig;
  rig.Channel(2, 7);
  OperatorSetup s;
  s.rr = 4;
  rig.Op(2, kC2, s);
  rig.Pitch(2, 0x4A);
  rig.chip.Write(0x10, 0xCE);  // NA = 824: 200 samples
  rig.chip.Write(0x11, 0x00);
  EXPECT_EQ(Peak(rig.Render(64), 0, 64), 0.0);
  rig.chip.Write(0x14, 0x81);
  const auto x = rig.Render(400);
  EXPECT_EQ(Peak(x, 0, 200), 0.0);
  EXPECT_GT(Peak(x, 200, 400), 7000.0);
}

// LFO: square-wave pitch modulation at full depth swings by the PMS amount.
TEST(Ym2151Lfo, PitchModulationDepth) {
  const double maxCents[8] = {0, 5, 10, 20, 50, 100, 400, 700};
  for (int pms : {4, 5, 6, 7}) {
    OpmRig rig;
    rig.chip.Write(0x18, 0x60);  // slow
    rig.chip.Write(0x19, 0xFF);  // PMD 127
    rig.chip.Write(0x1B, 1);     // square
    rig.chip.Write(0x38, static_cast<uint8_t>(pms << 4));
    rig.Sine(0, 0x4A);
    const auto x = rig.Render(8192);
    const double hz = MeasureFrequency(x, kRate);
    EXPECT_NEAR(Cents(hz, NominalHz(0x4A, 0, kClock)), maxCents[pms], maxCents[pms] * 0.03 + 1.6)
        << "pms " << pms;
  }
}

TEST(Ym2151Lfo, AmplitudeModulationDepthAndRate) {
  const double depthDb[4] = {0, 23.9, 47.8, 95.6};
  for (int ams : {1, 2}) {
    OpmRig rig;
    rig.chip.Write(0x18, 0xFF);
    rig.chip.Write(0x19, 0x7F);  // AMD 127
    rig.chip.Write(0x1B, 1);
    rig.chip.Write(0x38, static_cast<uint8_t>(ams));
    OperatorSetup s;
    s.am = 1;
    rig.Sine(0, kEnvelopeKc, 0, s);
    const auto env = Envelope(rig.Render(8192));
    const auto [lo, hi] = std::minmax_element(env.begin() + 4, env.end());
    EXPECT_NEAR(Db(*hi / *lo), depthDb[ams], 0.6) << "ams " << ams;
  }
  // LFRQ 0xFF: about 32.6 Hz at the nominal clock, so 36.4 Hz at 4 MHz.
  OpmRig rig;
  rig.chip.Write(0x18, 0xFF);
  rig.chip.Write(0x19, 0x7F);
  rig.chip.Write(0x1B, 1);
  rig.chip.Write(0x38, 3);
  OperatorSetup s;
  s.am = 1;
  rig.Sine(0, kEnvelopeKc, 0, s);
  const auto env = Envelope(rig.Render(62500));
  std::vector<double> centred(env.size());
  double mean = 0;
  for (double v : env) mean += v / static_cast<double>(env.size());
  for (size_t i = 0; i < env.size(); ++i) centred[i] = env[i] - mean;
  EXPECT_NEAR(MeasureFrequency(centred, kRate / kWindow), 32.6 * kClock / 3579545.0, 0.5);
}

// The amplitude waveforms over time (AMS 1: up to 23.9 dB): saw, square and
// triangle follow their shapes; noise jumps between random levels.
TEST(Ym2151Lfo, AmplitudeWaveforms) {
  const double lfoHz = 0.008 * std::pow(32.6 / 0.008, 0xD7 / 255.0) * kClock / 3579545.0;
  auto shape = [](int wave, int pos) {  // attenuation 0..255 at LFO step pos
    switch (wave) {
      case 0: return 255.0 - pos;
      case 1: return pos < 128 ? 255.0 : 0.0;
      default: return pos < 128 ? 255.0 - 2 * pos : 2.0 * pos - 256;
    }
  };
  for (int wave = 0; wave < 4; ++wave) {
    OpmRig rig;
    rig.chip.Write(0x18, 0xD7);
    rig.chip.Write(0x19, 0x7F);
    rig.chip.Write(0x1B, static_cast<uint8_t>(wave));
    rig.chip.Write(0x38, 1);
    OperatorSetup s;
    s.am = 1;
    rig.Sine(0, kEnvelopeKc, 0, s);
    const auto env = Envelope(rig.Render(20000));
    std::vector<double> measured, expected;
    for (size_t i = 2; i < env.size(); ++i) {
      const double t = (static_cast<double>(i * kWindow) + kWindow / 2.0) / kRate;
      const int pos = static_cast<int>(std::fmod(t * lfoHz, 1.0) * 256);
      measured.push_back(Db(env[i] / FullScale()));
      expected.push_back(-0.09375 * shape(wave, pos) * 127 / 128);
    }
    double mx = 0, my = 0;
    for (size_t i = 0; i < measured.size(); ++i) {
      mx += measured[i] / static_cast<double>(measured.size());
      my += expected[i] / static_cast<double>(measured.size());
    }
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < measured.size(); ++i) {
      sxy += (measured[i] - mx) * (expected[i] - my);
      sxx += (measured[i] - mx) * (measured[i] - mx);
      syy += (expected[i] - my) * (expected[i] - my);
    }
    if (wave < 3) {
      EXPECT_GT(sxy / std::sqrt(sxx * syy), 0.97) << "wave " << wave;
    } else {
      EXPECT_GT(std::sqrt(sxx / static_cast<double>(measured.size())),
                3.0);  // noise: levels spread widely
    }
  }
}

TEST(Ym2151Lfo, ResetBitHoldsTheLfo) {
  OpmRig rig;
  rig.chip.Write(0x18, 0xF0);
  rig.chip.Write(0x19, 0xFF);
  rig.chip.Write(0x1B, 0);  // saw starts at 0: no pitch change while held
  rig.chip.Write(0x01, 0x02);
  rig.chip.Write(0x38, 0x70);
  rig.Sine(0, 0x4A);
  EXPECT_NEAR(Cents(MeasureFrequency(rig.Render(16384), kRate), NominalHz(0x4A, 0, kClock)), 0.0,
              1.0);
}

TEST(Ym2151Noise, NoiseReplacesChannel8Operator4) {
  auto render = [](uint8_t noiseReg) {
    OpmRig rig;
    rig.chip.Write(0x0F, noiseReg);
    rig.Channel(7, 7);
    rig.Op(7, kC2, {});
    rig.Pitch(7, 0x4A);
    rig.KeyOn(7, kKeyBit[kC2]);
    return rig.Render(16384);
  };
  auto crossings = [](const std::vector<double>& x) {
    int n = 0;
    for (size_t i = 1; i < x.size(); ++i) n += (x[i - 1] < 0) != (x[i] < 0);
    return n;
  };
  const auto tone = render(0x00);
  const auto fast = render(0x9F);
  const auto slow = render(0x80);
  const int toneCrossings = crossings(tone);
  EXPECT_NEAR(toneCrossings, 2 * 491.7 * 16384 / kRate, 4);
  EXPECT_GT(crossings(fast), 10 * toneCrossings);
  EXPECT_GT(crossings(fast), 4 * crossings(slow));
  EXPECT_GT(Rms(fast), 4000);
}

TEST(Ym2151Registers, AnyWritesInAnyOrderAreSafe) {
  std::mt19937 rng(1234);
  Ym2151 chip;
  std::vector<int16_t> buf(2 * 64);
  for (int round = 0; round < 2000; ++round) {
    for (int i = 0; i < 16; ++i)
      chip.Write(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()));
    chip.Generate(buf.data(), 1 + rng() % 64);
    (void)chip.ReadStatus();
  }
  chip.Reset();
  chip.Generate(buf.data(), 64);
  for (int16_t v : buf) EXPECT_EQ(v, 0);
}

}  // namespace
}  // namespace hibiki::chips
