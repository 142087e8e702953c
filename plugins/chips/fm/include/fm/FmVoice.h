// SPDX-License-Identifier: GPL-3.0-or-later
// One FM channel of four operators as both chip families render it: the
// operator network, feedback, pan, and the block-wise render loop. A chip
// works out the global parts of a block of samples (envelope clocks, LFO
// values, noise) once in a Block; each channel then runs through it.
//
// The render loop is split: between two events that change a channel
// (an envelope clock on which one of its operators steps, or a new LFO value
// it follows) the attenuations and phase steps stay fixed, and the samples in
// between come from a tight loop that only runs the operators.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "fm/FmOperator.h"

namespace hibiki::chips::fm {

constexpr size_t kBlockFrames = 64;

template <class Op>
struct Voice {
  std::array<Op, 4> op{};        // register order: S1 (M1), S3 (M2), S2 (C1), S4 (C2)
  int32_t feedback[2] = {0, 0};  // last two outputs of the first operator
  uint8_t fb = 0, algorithm = 0;
  bool left = false, right = false;
  bool audible = false;  // some operator may sound; rechecked on every envelope clock

  // Whether the LFO's amplitude modulation reaches any operator.
  bool AnyAm() const { return (op[0].amMask | op[1].amMask | op[2].amMask | op[3].amMask) != 0; }
};

// Entries past `frames`, `clocks` and `lfoChanges` are never read, and are
// left unset: a block is made for every 64 samples.
struct Block {
  size_t frames = 0;
  // Envelope clocks: at sample clockAt[k] the envelope generator steps with count clockValue[k].
  size_t clocks = 0;
  std::array<uint8_t, kBlockFrames> clockAt;
  std::array<uint32_t, kBlockFrames> clockValue;
  // LFO: from sample lfoAt[k] on the amplitude value is am[k] and the pitch value pm[k] (chip
  // units).
  size_t lfoChanges = 0;
  std::array<uint8_t, kBlockFrames> lfoAt;
  std::array<int32_t, kBlockFrames> am;
  std::array<int32_t, kBlockFrames> pm;
  std::array<bool, kBlockFrames> noise;  // the OPM's noise bit per sample

  void Begin(size_t n) {
    frames = n;
    clocks = 0;
    lfoChanges = 0;
  }
  void AddClock(size_t at, uint32_t count) {
    clockAt[clocks] = static_cast<uint8_t>(at);
    clockValue[clocks++] = count;
  }
  // The LFO values of sample `at`; recorded only where they change.
  void SetLfo(size_t at, int32_t amValue, int32_t pmValue) {
    if (lfoChanges && am[lfoChanges - 1] == amValue && pm[lfoChanges - 1] == pmValue) return;
    lfoAt[lfoChanges] = static_cast<uint8_t>(at);
    am[lfoChanges] = amValue;
    pm[lfoChanges++] = pmValue;
  }
};

// How a channel follows the LFO: its amplitude value becomes an attenuation
// through (am << amLeftShift) >> amRightShift; `followPitch` says whether the
// chip's pitch callback runs on new pitch values.
struct LfoUse {
  int amLeftShift = 0, amRightShift = 0;
  bool followPitch = false;
};

// The OPM's noise slot: a full-scale square following the noise bit.
inline int32_t NoiseOutput(const Tables& t, bool positive, int32_t logAttenuation) {
  const int32_t magnitude = t.magnitude[static_cast<size_t>(logAttenuation)];
  return positive ? magnitude : -magnitude;
}

// Adds the channel's output over `block` to the stereo `mix`. `onPitch(pm)`
// sets the operators' phase steps for an LFO pitch value. Chips without the
// SSG-type envelope pass WithSsgEg = false; Noise makes the last operator the
// noise slot.
template <int Algorithm, bool Am, bool Noise, bool WithSsgEg, class Op, class OnPitch>
void RenderVoice(const Tables& t, Voice<Op>& v, const Block& block, int32_t* mix, const LfoUse& lfo,
                 OnPitch&& onPitch) {
  Op& o1 = v.op[0];
  Op& o2 = v.op[1];
  Op& o3 = v.op[2];
  Op& o4 = v.op[3];
  const int32_t leftMask = v.left ? -1 : 0, rightMask = v.right ? -1 : 0;
  // Feedback: (fb0 + fb1) >> (10 - FB), nothing when FB is 0.
  const int fbShift = 10 - v.fb;
  const int32_t fbMask = v.fb ? -1 : 0;
  int32_t fb0 = v.feedback[0], fb1 = v.feedback[1];
  uint32_t p1 = o1.phase, p2 = o2.phase, p3 = o3.phase, p4 = o4.phase;
  uint32_t i1 = o1.increment, i2 = o2.increment, i3 = o3.increment, i4 = o4.increment;
  // Envelope plus TL, capped where the operator is silent anyway.
  auto base = [](const Op& op) {
    return std::min(kSilentAttenuation, EnvelopeOutput(op) + op.tlAttenuation);
  };
  int32_t b1 = base(o1), b2 = base(o2), b3 = base(o3), b4 = base(o4);
  const int32_t k1 = o1.amMask, k2 = o2.amMask, k3 = o3.amMask, k4 = o4.amMask;
  const bool followLfo = Am || lfo.followPitch;
  int32_t am = 0;
  int32_t a1 = 0, a2 = 0, a3 = 0, a4 = 0;  // log attenuations of the present run
  bool levelsChanged = true;

  // Envelope clocks on which no operator can change are skipped.
  EnvelopeGate gate = GateEnvelopes<WithSsgEg>(v.op);
  size_t clock = 0, change = 0;
  const size_t frames = block.frames;
  size_t i = 0;
  while (i < frames) {
    // The events of sample i, in the order the chip has them: envelope, then LFO.
    if (clock < block.clocks && block.clockAt[clock] == i) {
      const uint32_t count = block.clockValue[clock++];
      if (!(count & gate.quietMask)) {
        v.audible = StepEnvelopes<WithSsgEg>(v.op, count);
        gate = GateEnvelopes<WithSsgEg>(v.op);
        b1 = base(o1);
        b2 = base(o2);
        b3 = base(o3);
        b4 = base(o4);
        levelsChanged = true;
      } else {
        v.audible = gate.audible;
      }
    }
    if (followLfo && change < block.lfoChanges && block.lfoAt[change] == i) {
      if (lfo.followPitch) {
        onPitch(block.pm[change]);
        i1 = o1.increment;
        i2 = o2.increment;
        i3 = o3.increment;
        i4 = o4.increment;
      }
      if constexpr (Am) {
        am = (block.am[change] << lfo.amLeftShift) >> lfo.amRightShift;
        levelsChanged = true;
      }
      ++change;
    }
    if (levelsChanged) {
      a1 = LogAttenuation(b1 + (am & k1));
      a2 = LogAttenuation(b2 + (am & k2));
      a3 = LogAttenuation(b3 + (am & k3));
      a4 = LogAttenuation(b4 + (am & k4));
      levelsChanged = false;
    }
    // The run lasts up to the next clock that steps an operator or the next LFO change.
    while (clock < block.clocks && (block.clockValue[clock] & gate.quietMask)) {
      ++clock;
      v.audible = gate.audible;
    }
    size_t end = clock < block.clocks ? block.clockAt[clock] : frames;
    if (followLfo && change < block.lfoChanges) end = std::min<size_t>(end, block.lfoAt[change]);

    for (; i < end; ++i) {
      auto last = [&](int32_t mod) {
        if constexpr (Noise) {
          (void)mod;
          return NoiseOutput(t, block.noise[i], a4);
        } else {
          return OperatorFast(t, p4, mod, a4);
        }
      };
      const int32_t m1 = OperatorFast(t, p1, ((fb0 + fb1) >> fbShift) & fbMask, a1);
      fb1 = fb0;
      fb0 = m1;
      const int32_t out = Network<Algorithm>(
          m1, [&](int32_t mod) { return OperatorFast(t, p3, mod, a3); },
          [&](int32_t mod) { return OperatorFast(t, p2, mod, a2); }, last);
      mix[2 * i] += out & leftMask;
      mix[2 * i + 1] += out & rightMask;
      p1 += i1;
      p2 += i2;
      p3 += i3;
      p4 += i4;
    }
  }
  o1.phase = p1;
  o2.phase = p2;
  o3.phase = p3;
  o4.phase = p4;
  v.feedback[0] = fb0;
  v.feedback[1] = fb1;
}

}  // namespace hibiki::chips::fm
