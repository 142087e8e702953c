// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fm/FmOperator.h"
#include "fm/OutputHash.h"

namespace hibiki::chips::fm {
namespace {

// What the heard envelope does during one turn of an SSG-type envelope:
// 'D' falls from full volume, 'U' rises to it, 'L' holds full volume, 'S' holds silence.
struct SsgShape {
  uint8_t shape;
  const char* turns;
};

class SsgEgTest : public ::testing::TestWithParam<SsgShape> {};

TEST_P(SsgEgTest, FollowsItsShapeTurnAfterTurn) {
  std::array<Operator, 1> ops{};
  Operator& op = ops[0];
  op.ar = 31;
  op.dr = 24;  // rate 48: one step of 4 per clock, 128 clocks per turn
  op.sr = 24;
  SetSustainLevel(op, 15);
  op.ssgEg = GetParam().shape;
  UpdateRates(op, 0);
  KeyOn(op);
  constexpr uint32_t kTurn = 129;  // 128 steps, then the turn itself
  std::string seen;
  uint32_t clock = 1;
  for (int turn = 0; turn < 4; ++turn) {
    int32_t early = 0, late = 0;
    for (uint32_t i = 0; i < kTurn; ++i, ++clock) {
      if (i == 32) early = EnvelopeOutput(op);
      if (i == 96) late = EnvelopeOutput(op);
      StepEnvelopes(ops, clock);
    }
    if (early >= kMaxLevel && late >= kMaxLevel)
      seen += 'S';
    else if (early == 0 && late == 0)
      seen += 'L';
    else
      seen += early < late ? 'D' : 'U';
  }
  EXPECT_EQ(seen, GetParam().turns) << "shape " << int{GetParam().shape};
}

INSTANTIATE_TEST_SUITE_P(Shapes, SsgEgTest,
                         ::testing::Values(SsgShape{8, "DDDD"}, SsgShape{9, "DSSS"},
                                           SsgShape{10, "DUDU"}, SsgShape{11, "DLLL"},
                                           SsgShape{12, "UUUU"}, SsgShape{13, "ULLL"},
                                           SsgShape{14, "UDUD"}, SsgShape{15, "USSS"}));

TEST(SsgEgTest, KeyOffReleasesFromTheHeardLevel) {
  std::array<Operator, 1> ops{};
  Operator& op = ops[0];
  op.ar = 31;
  op.dr = 24;
  op.rr = 0;
  SetSustainLevel(op, 15);
  op.ssgEg = 12;  // inverted: the heard level rises while the stored one falls
  UpdateRates(op, 0);
  KeyOn(op);
  for (uint32_t clock = 1; clock <= 100; ++clock) StepEnvelopes(ops, clock);
  const int32_t heard = EnvelopeOutput(op);
  ASSERT_LT(heard, 200);
  KeyOff(op);
  EXPECT_EQ(EnvelopeOutput(op), heard);
  EXPECT_EQ(op.level, heard);
}

TEST(FmOperatorTest, OutputIsAnOddSineScaledByAttenuation) {
  const Tables& t = GetTables();
  // The quarter-wave peak is near full scale and the second half wave is negated.
  const int32_t peak = OperatorOutput(t, 255, 0);
  EXPECT_EQ(peak, 8168);
  EXPECT_EQ(OperatorOutput(t, 512 + 255, 0), -peak);
  // 128 units of attenuation (12 dB) halve the output twice.
  EXPECT_NEAR(OperatorOutput(t, 255, 128), peak / 4, 2);
  EXPECT_EQ(OperatorOutput(t, 255, kMaxAttenuation), 0);
}

// On every clock the gate calls quiet, stepping the envelopes changes no
// operator and reports the gate's audibility; operators of every rate, with
// and without SSG-type envelopes, keyed on and off at random.
TEST(EnvelopeGateTest, QuietClocksChangeNothing) {
  testing::ScriptRandom rng(5);
  std::array<Operator, 4> ops{};
  int quiet = 0, acting = 0;
  for (uint32_t clock = 1; clock < 400000; ++clock) {
    if (rng.Chance(1)) {
      Operator& op = ops[rng.Below(4)];
      op.ar = static_cast<uint8_t>(rng.Below(32));
      op.dr = static_cast<uint8_t>(rng.Below(32));
      op.sr = static_cast<uint8_t>(rng.Below(32));
      op.rr = static_cast<uint8_t>(rng.Below(16));
      op.ks = static_cast<uint8_t>(rng.Below(4));
      op.ssgEg = static_cast<uint8_t>(rng.Chance(30) ? 8 | rng.Below(8) : 0);
      SetSustainLevel(op, static_cast<uint8_t>(rng.Below(16)));
      UpdateRates(op, static_cast<int>(rng.Below(32)));
      if (rng.Chance(60))
        KeyOn(op);
      else
        KeyOff(op);
    }
    const EnvelopeGate gate = GateEnvelopes(ops);
    if (!(clock & gate.quietMask)) {
      ++acting;
      StepEnvelopes(ops, clock);
      continue;
    }
    ++quiet;
    const std::array<Operator, 4> before = ops;
    ASSERT_EQ(StepEnvelopes(ops, clock), gate.audible) << clock;
    for (size_t k = 0; k < ops.size(); ++k) {
      ASSERT_EQ(ops[k].level, before[k].level) << clock;
      ASSERT_EQ(ops[k].eg, before[k].eg) << clock;
      ASSERT_EQ(ops[k].ssgToggled, before[k].ssgToggled) << clock;
      ASSERT_EQ(ops[k].ssgHeld, before[k].ssgHeld) << clock;
    }
  }
  EXPECT_GT(quiet, 1000);
  EXPECT_GT(acting, 1000);
}

TEST(FmOperatorTest, RenderLoopOutputMatchesTheOperatorAtEveryPhaseAndAttenuation) {
  const Tables& t = GetTables();
  for (uint32_t index = 0; index < 1024; ++index)
    for (int32_t attenuation = 0; attenuation <= kMaxAttenuation; ++attenuation)
      ASSERT_EQ(OperatorFast(t, index << 22, 0, LogAttenuation(attenuation)),
                OperatorOutput(t, index, attenuation))
          << "index " << index << " attenuation " << attenuation;
  // Phase modulation wraps around the wave as OperatorAt does.
  for (int32_t mod : {-4096, -513, -1, 1, 700, 5000})
    EXPECT_EQ(OperatorFast(t, 300u << 22, mod, LogAttenuation(40)),
              OperatorAt(t, 300u << 22, mod, 40))
        << mod;
}

}  // namespace
}  // namespace hibiki::chips::fm
