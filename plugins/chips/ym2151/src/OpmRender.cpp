// Per-channel work of the OPM: phase steps, envelopes and the operator
// network of each connection, rendered a block of samples at a time.
#include <algorithm>
#include <bit>

#include "OpmTables.h"
#include "ym2151/Ym2151.h"

namespace hibiki::chips {
namespace {

using fm::kMaxLevel;
constexpr int kM1 = 0, kM2 = 1, kC1 = 2, kC2 = 3;  // register-order slots
// Largest LFO pitch swing per PMS in tenths of 1/64 semitone (0, 5, 10, 20, 50, 100, 400, 700 cents).
constexpr int32_t kPmsScale[8] = {0, 32, 64, 128, 320, 640, 2560, 4480};

// The noise slot: a full-scale square following the noise bit.
inline int32_t NoiseOutput(const fm::Tables& t, bool positive, int32_t logAttenuation) {
  const int32_t magnitude = t.magnitude[static_cast<size_t>(logAttenuation)];
  return positive ? magnitude : -magnitude;
}

inline int32_t PitchOffset(int32_t pm, int pms) { return pm * kPmsScale[pms] / 1280; }

}  // namespace

void Ym2151::UpdateIncrements(Channel& ch, int32_t pitchOffset) {
  const int32_t pitch = opm::PitchOf(ch.kc, ch.kf) + pitchOffset;
  const int kc5 = opm::KeyCode5(ch.kc);
  for (Operator& op : ch.op) {
    int64_t step = static_cast<int64_t>(opm::PitchStep(pitch + opm::kDt2Pitch[op.dt2]));
    step += static_cast<int64_t>(fm::DetuneOf(op.dt, kc5)) * (int64_t{1} << fm::kPhaseFractionBits);
    step = op.mul ? step * op.mul : step / 2;
    op.increment = static_cast<uint32_t>(static_cast<uint64_t>(step));
  }
  ch.pitchOffset = pitchOffset;
  ch.pitchDirty = false;
}

template <int Con, bool Noise, bool Am>
void Ym2151::RenderBlockWith(Channel& ch, const Block& block, int32_t* mix) {
  const fm::Tables& t = *tables_;
  Operator& o1 = ch.op[kM1];
  Operator& o2 = ch.op[kM2];
  Operator& o3 = ch.op[kC1];
  Operator& o4 = ch.op[kC2];
  const int32_t leftMask = ch.left ? -1 : 0, rightMask = ch.right ? -1 : 0;
  const int amShift = ch.ams ? ch.ams - 1 : 0;
  // Feedback: (fb0 + fb1) >> (10 - FB), nothing when FB is 0.
  const int fbShift = 10 - ch.fb;
  const int32_t fbMask = ch.fb ? -1 : 0;
  int32_t fb0 = ch.feedback[0], fb1 = ch.feedback[1];
  uint32_t p1 = o1.phase, p2 = o2.phase, p3 = o3.phase, p4 = o4.phase;

  // Keep what changes only at envelope clocks and pitch updates in locals: the
  // mix buffer is int32_t too, so every store would otherwise force reloads.
  uint32_t i1 = o1.increment, i2 = o2.increment, i3 = o3.increment, i4 = o4.increment;
  // Envelope plus TL, capped where the operator is silent anyway; without
  // amplitude modulation kept as log attenuations ready for the output tables.
  auto base = [](const Operator& op) {
    const int32_t level = std::min(fm::kSilentAttenuation, op.level + op.tlAttenuation);
    return Am ? level : level << 2;
  };
  int32_t b1 = base(o1), b2 = base(o2), b3 = base(o3), b4 = base(o4);
  const int32_t k1 = o1.amMask, k2 = o2.amMask, k3 = o3.amMask, k4 = o4.amMask;
  const int pms = ch.pms;
  int32_t lastPm = pms ? block.pm[0] + 1 : 0;  // LFO pitch value the increments follow

  // Envelope clocks on which no operator can change are skipped.
  fm::EnvelopeGate gate = fm::GateEnvelopes<false>(ch.op);

  for (size_t i = 0; i < block.frames; ++i) {
    if (const uint32_t clock = block.egClock[i]; clock && !(clock & gate.quietMask)) {
      ch.audible = fm::StepEnvelopes<false>(ch.op, clock);
      gate = fm::GateEnvelopes<false>(ch.op);
      b1 = base(o1);
      b2 = base(o2);
      b3 = base(o3);
      b4 = base(o4);
    } else if (clock) {
      ch.audible = gate.audible;
    }
    if (pms && block.pm[i] != lastPm) {
      lastPm = block.pm[i];
      const int32_t offset = PitchOffset(lastPm, pms);
      if (offset != ch.pitchOffset) {
        UpdateIncrements(ch, offset);
        i1 = o1.increment;
        i2 = o2.increment;
        i3 = o3.increment;
        i4 = o4.increment;
      }
    }
    int32_t a1 = b1, a2 = b2, a3 = b3, a4 = b4;
    if constexpr (Am) {
      const int32_t am = block.am[i] << amShift;
      a1 = fm::LogAttenuation(b1 + (am & k1));
      a2 = fm::LogAttenuation(b2 + (am & k2));
      a3 = fm::LogAttenuation(b3 + (am & k3));
      a4 = fm::LogAttenuation(b4 + (am & k4));
    }
    auto last = [&](int32_t mod) {
      if constexpr (Noise) {
        (void)mod;
        return NoiseOutput(t, block.noise[i], a4);
      } else {
        return fm::OperatorFast(t, p4, mod, a4);
      }
    };
    const int32_t m1 = fm::OperatorFast(t, p1, ((fb0 + fb1) >> fbShift) & fbMask, a1);
    fb1 = fb0;
    fb0 = m1;
    const int32_t out = fm::Network<Con>(
        m1, [&](int32_t mod) { return fm::OperatorFast(t, p3, mod, a3); },
        [&](int32_t mod) { return fm::OperatorFast(t, p2, mod, a2); }, last);
    mix[2 * i] += out & leftMask;
    mix[2 * i + 1] += out & rightMask;
    p1 += i1;
    p2 += i2;
    p3 += i3;
    p4 += i4;
  }
  o1.phase = p1;
  o2.phase = p2;
  o3.phase = p3;
  o4.phase = p4;
  ch.feedback[0] = fb0;
  ch.feedback[1] = fb1;
}

void Ym2151::RenderBlock(Channel& ch, bool noiseSlot, const Block& block, int32_t* mix) {
  if (ch.pitchDirty || (ch.pms == 0 && ch.pitchOffset != 0)) UpdateIncrements(ch, ch.pms ? ch.pitchOffset : 0);
  using Render = void (Ym2151::*)(Channel&, const Block&, int32_t*);
  // By noise slot, amplitude modulation and connection.
  static constexpr Render kRender[2][2][8] = {
      {{&Ym2151::RenderBlockWith<0, false, false>, &Ym2151::RenderBlockWith<1, false, false>,
        &Ym2151::RenderBlockWith<2, false, false>, &Ym2151::RenderBlockWith<3, false, false>,
        &Ym2151::RenderBlockWith<4, false, false>, &Ym2151::RenderBlockWith<5, false, false>,
        &Ym2151::RenderBlockWith<6, false, false>, &Ym2151::RenderBlockWith<7, false, false>},
       {&Ym2151::RenderBlockWith<0, false, true>, &Ym2151::RenderBlockWith<1, false, true>,
        &Ym2151::RenderBlockWith<2, false, true>, &Ym2151::RenderBlockWith<3, false, true>,
        &Ym2151::RenderBlockWith<4, false, true>, &Ym2151::RenderBlockWith<5, false, true>,
        &Ym2151::RenderBlockWith<6, false, true>, &Ym2151::RenderBlockWith<7, false, true>}},
      {{&Ym2151::RenderBlockWith<0, true, false>, &Ym2151::RenderBlockWith<1, true, false>,
        &Ym2151::RenderBlockWith<2, true, false>, &Ym2151::RenderBlockWith<3, true, false>,
        &Ym2151::RenderBlockWith<4, true, false>, &Ym2151::RenderBlockWith<5, true, false>,
        &Ym2151::RenderBlockWith<6, true, false>, &Ym2151::RenderBlockWith<7, true, false>},
       {&Ym2151::RenderBlockWith<0, true, true>, &Ym2151::RenderBlockWith<1, true, true>,
        &Ym2151::RenderBlockWith<2, true, true>, &Ym2151::RenderBlockWith<3, true, true>,
        &Ym2151::RenderBlockWith<4, true, true>, &Ym2151::RenderBlockWith<5, true, true>,
        &Ym2151::RenderBlockWith<6, true, true>, &Ym2151::RenderBlockWith<7, true, true>}}};
  // AMS 0 or no operator with AM enabled: the LFO's amplitude changes nothing.
  const bool am = ch.ams && (ch.op[0].amMask | ch.op[1].amMask | ch.op[2].amMask | ch.op[3].amMask);
  const Render render = kRender[noiseSlot ? 1 : 0][am ? 1 : 0][ch.con & 7];
  (this->*render)(ch, block, mix);
}

}  // namespace hibiki::chips
