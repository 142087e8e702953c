// SPDX-License-Identifier: GPL-3.0-or-later
// One FM operator ("slot") of Yamaha's four-operator chips: phase counter,
// envelope generator (with the OPN family's SSG-type envelope), the
// log-sine/exponent output stage and the eight operator networks. The chips
// put their own frequency, detune and LFO registers on top.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "fm/FmTables.h"

namespace hibiki::chips::fm {

enum class EgPhase : uint8_t { Attack, Decay, Sustain, Release };

constexpr int32_t kMaxLevel = 1023;     // envelope attenuation of a silent operator
constexpr int32_t kSsgEgLimit = 0x200;  // the SSG-type envelope turns around here

struct Operator {
  uint32_t phase = 0;         // phase accumulator; the top 10 bits address the sine
  uint32_t increment = 0;     // per-sample phase step including detune and multiplier
  int32_t level = kMaxLevel;  // envelope attenuation, 0 = loudest, 1023 = silent
  EgPhase eg = EgPhase::Release;
  bool keyed = false;    // envelope keyed on (by the key register or a CSM pulse)
  bool keyHeld = false;  // key-on bit last written to the key register
  // Register fields, kept decoded: detune, multiplier, total level, key
  // scaling, attack, decay, sustain (second decay) and release rates, sustain level.
  uint8_t dt = 0, mul = 0, tl = 0, ks = 0, ar = 0, dr = 0, sr = 0, sl = 0, rr = 0;
  bool amEnable = false;
  int32_t tlAttenuation = 0;       // TL in envelope units (0.09375 dB)
  int32_t amMask = 0;              // -1 when the LFO's amplitude modulation applies
  int32_t sustainLevel = 0;        // SL in envelope units
  uint8_t rate[4] = {0, 0, 0, 0};  // effective rate 0..63 per envelope phase, key scaling applied
  // SSG-type envelope: bit 3 on, bit 2 attack (start inverted), bit 1 alternate, bit 0 hold.
  uint8_t ssgEg = 0;
  bool ssgToggled = false;  // an alternate turn has inverted the output
  bool ssgHeld = false;     // a hold shape has finished its first pass
};

// Sets TL in envelope units.
inline void SetTotalLevel(Operator& op, uint8_t tl) {
  op.tl = tl & 0x7F;
  op.tlAttenuation = op.tl << 3;
}

// Sets SL (0..15; 15 means the bottom of the range) in envelope units.
inline void SetSustainLevel(Operator& op, uint8_t sl) {
  op.sl = sl & 15;
  op.sustainLevel = op.sl == 15 ? 0x3E0 : op.sl << 5;
}

inline int EffectiveRate(int rate, int ksValue) {
  return rate == 0 ? 0 : std::min(63, 2 * rate + ksValue);
}

// Recomputes the effective rates from the rate fields and the five-bit key code.
inline void UpdateRates(Operator& op, int keyCode5) {
  const int ksValue = (keyCode5 & 31) >> (3 - op.ks);
  op.rate[static_cast<int>(EgPhase::Attack)] = static_cast<uint8_t>(EffectiveRate(op.ar, ksValue));
  op.rate[static_cast<int>(EgPhase::Decay)] = static_cast<uint8_t>(EffectiveRate(op.dr, ksValue));
  op.rate[static_cast<int>(EgPhase::Sustain)] = static_cast<uint8_t>(EffectiveRate(op.sr, ksValue));
  op.rate[static_cast<int>(EgPhase::Release)] =
      static_cast<uint8_t>(EffectiveRate(op.rr * 2 + 1, ksValue));
}

inline bool SsgEgOn(const Operator& op) { return (op.ssgEg & 8) != 0; }

// Whether the SSG-type envelope currently plays its level upside down.
inline bool SsgInverted(const Operator& op) {
  return SsgEgOn(op) && op.keyed && (((op.ssgEg & 4) != 0) != op.ssgToggled);
}

// Envelope attenuation as the operator hears it.
inline int32_t EnvelopeOutput(const Operator& op) {
  return SsgInverted(op) ? (kSsgEgLimit - op.level) & kMaxLevel : op.level;
}

inline void StartAttack(Operator& op) {
  op.eg = EgPhase::Attack;
  if (op.rate[static_cast<int>(EgPhase::Attack)] >= 62) {
    op.level = 0;
    op.eg = EgPhase::Decay;
  }
}

// Returns false when the operator was already keyed.
inline bool KeyOn(Operator& op) {
  if (op.keyed) return false;
  op.keyed = true;
  op.phase = 0;
  op.ssgToggled = false;
  op.ssgHeld = false;
  StartAttack(op);
  return true;
}

inline void KeyOff(Operator& op) {
  if (!op.keyed) return;
  op.level = EnvelopeOutput(op);  // the release starts from what was heard
  op.keyed = false;
  op.eg = EgPhase::Release;
}

// The SSG-type envelope's turn at the bottom of its range: repeat, alternate or hold.
// Returns true when the level is held and must not step on this clock.
inline bool SsgEgTurn(Operator& op) {
  if (op.level < kSsgEgLimit || op.eg == EgPhase::Attack || op.eg == EgPhase::Release) return false;
  const bool alternate = (op.ssgEg & 2) != 0, hold = (op.ssgEg & 1) != 0;
  if (hold) {
    if (!op.ssgHeld && alternate) op.ssgToggled = !op.ssgToggled;
    op.ssgHeld = true;
    op.level = SsgInverted(op) ? kSsgEgLimit : kMaxLevel;
    return true;
  }
  if (alternate) op.ssgToggled = !op.ssgToggled;
  op.level = kSsgEgLimit;
  StartAttack(op);
  return false;
}

// One envelope clock for the operators of a channel. Returns whether any of
// them may still sound. Chips without the SSG-type envelope pass false.
template <bool WithSsgEg = true, class Operators>
inline bool StepEnvelopes(Operators& ops, uint32_t counter) {
  // Rates below 48 only step when the counter's low 11 - rate/4 bits are zero:
  // on this clock, rates from `lowest` on may step.
  const int lowest = std::max(0, 4 * (11 - std::countr_zero(counter)));
  bool audible = false;
  for (Operator& op : ops) {
    if (op.level >= kMaxLevel && (op.eg == EgPhase::Release || op.eg == EgPhase::Sustain)) continue;
    audible = true;
    const bool ssg = WithSsgEg && SsgEgOn(op) && op.keyed;
    if (ssg && SsgEgTurn(op)) continue;
    if (op.eg == EgPhase::Decay && op.level >= op.sustainLevel) op.eg = EgPhase::Sustain;
    const int rate = op.rate[static_cast<int>(op.eg)];
    if (rate < lowest) continue;
    int inc = EgIncrement(rate, counter);
    switch (op.eg) {
      case EgPhase::Attack:
        if (rate >= 62)
          op.level = 0;
        else if (inc)
          op.level += (~op.level * inc) >> 4;
        if (op.level <= 0) {
          op.level = 0;
          op.eg = EgPhase::Decay;
        }
        break;
      case EgPhase::Decay:
        op.level += ssg ? 4 * inc : inc;
        if (op.level >= op.sustainLevel) op.eg = EgPhase::Sustain;
        break;
      case EgPhase::Sustain:
      case EgPhase::Release:
        op.level = std::min(kMaxLevel, op.level + (ssg ? 4 * inc : inc));
        break;
    }
  }
  return audible;
}

// Which envelope clocks can change the operators of a channel, for render
// loops that skip the rest. StepEnvelopes lets an operator step only when its
// rate is at least 4 · (11 - trailing zeros of the clock), so an operator at
// rate r acts on clocks with at least 11 - r/4 trailing zeros; a pending turn
// (decay reaching the sustain level, an SSG-type envelope at the bottom) acts
// on every clock, and a silent operator in release or sustain never does.
struct EnvelopeGate {
  uint32_t quietMask = 0;  // a clock with any of these bits set changes nothing
  bool audible = false;    // what StepEnvelopes returns while nothing changes
};

template <bool WithSsgEg = true, class Operators>
inline EnvelopeGate GateEnvelopes(const Operators& ops) {
  int bits = 32;
  bool audible = false;
  for (const Operator& op : ops) {
    if (op.level >= kMaxLevel && (op.eg == EgPhase::Release || op.eg == EgPhase::Sustain)) continue;
    audible = true;
    const bool turn = (op.eg == EgPhase::Decay && op.level >= op.sustainLevel) ||
                      (WithSsgEg && SsgEgOn(op) && op.keyed && op.level >= kSsgEgLimit &&
                       (op.eg == EgPhase::Decay || op.eg == EgPhase::Sustain));
    const int own = turn ? 0 : std::max(0, 11 - op.rate[static_cast<int>(op.eg)] / 4);
    bits = std::min(bits, own);
  }
  return {bits >= 32 ? ~0u : (1u << bits) - 1, audible};
}

// Operator output from a 10-bit phase index and an attenuation (0.09375 dB
// units, 0..kMaxAttenuation): 14-bit signed.
inline int32_t OperatorOutput(const Tables& t, uint32_t index, int32_t attenuation) {
  const int32_t log = t.halfWaveLog[index & 511] + (attenuation << 2);
  const int32_t magnitude = t.magnitude[static_cast<size_t>(log)];
  const int32_t sign = -static_cast<int32_t>((index >> 9) & 1);
  return (magnitude ^ sign) - sign;
}

// Attenuation as the render loops keep it: capped where the operator is
// silent anyway, times 4 (log units).
inline int32_t LogAttenuation(int32_t attenuation) {
  return std::min(attenuation, kSilentAttenuation) << 2;
}

// OperatorAt for the render loops, from the folded tables: `logAttenuation` from LogAttenuation().
inline int32_t OperatorFast(const Tables& t, uint32_t phase, int32_t mod, int32_t logAttenuation) {
  return t.signedOutput[t.wave[((phase >> 22) + static_cast<uint32_t>(mod)) & 1023] +
                        static_cast<uint32_t>(logAttenuation)];
}

// Output of an operator at `phase` with phase modulation `mod` (sine-index units).
inline int32_t OperatorAt(const Tables& t, uint32_t phase, int32_t mod, int32_t attenuation) {
  return OperatorOutput(t, ((phase >> 22) + static_cast<uint32_t>(mod)) & 1023, attenuation);
}

// Feedback modulation of the first operator from its last two outputs.
inline int32_t FeedbackModulation(int32_t fb0, int32_t fb1, int fb) {
  return fb ? (fb0 + fb1) >> (10 - fb) : 0;
}

// The network of one algorithm (connection). Operators are named by register
// order: the first (S1/M1) has already run and gave `first`; `second(mod)`
// runs the operator at register slot 2 (S2/C1), `third(mod)` the one at slot 1
// (S3/M2) and `last(mod)` slot 3 (S4/C2). Modulation is each source >> 1.
template <int Algorithm, class Second, class Third, class Last>
inline int32_t Network(int32_t first, Second&& second, Third&& third, Last&& last) {
  const int32_t m1 = first;
  if constexpr (Algorithm == 0) {
    const int32_t c1 = second(m1 >> 1);
    const int32_t m2 = third(c1 >> 1);
    return last(m2 >> 1);
  } else if constexpr (Algorithm == 1) {
    const int32_t c1 = second(0);
    const int32_t m2 = third((m1 + c1) >> 1);
    return last(m2 >> 1);
  } else if constexpr (Algorithm == 2) {
    const int32_t c1 = second(0);
    const int32_t m2 = third(c1 >> 1);
    return last((m1 + m2) >> 1);
  } else if constexpr (Algorithm == 3) {
    const int32_t c1 = second(m1 >> 1);
    const int32_t m2 = third(0);
    return last((c1 + m2) >> 1);
  } else if constexpr (Algorithm == 4) {
    const int32_t c1 = second(m1 >> 1);
    const int32_t m2 = third(0);
    return c1 + last(m2 >> 1);
  } else if constexpr (Algorithm == 5) {
    return second(m1 >> 1) + third(m1 >> 1) + last(m1 >> 1);
  } else if constexpr (Algorithm == 6) {
    return second(m1 >> 1) + third(0) + last(0);
  } else {
    return m1 + second(0) + third(0) + last(0);
  }
}

}  // namespace hibiki::chips::fm
