#include "ym2151/Ym2151.h"

#include <algorithm>
#include <bit>

#include "OpmTables.h"

namespace hibiki::chips {
namespace {

constexpr int32_t kMaxLevel = 1023;
// Operator slots in register order.
constexpr int kM1 = 0, kM2 = 1, kC1 = 2, kC2 = 3;
// Key-on register bits 3..6 name M1, C1, M2, C2; their register-order slots:
constexpr int kKeyOnSlot[4] = {kM1, kC1, kM2, kC2};
// Largest LFO pitch swing per PMS in tenths of 1/64 semitone (0, 5, 10, 20, 50, 100, 400, 700 cents).
constexpr int32_t kPmsScale[8] = {0, 32, 64, 128, 320, 640, 2560, 4480};

// Five-bit key code used by key scaling and DT1: octave · 4 + note / 4.
inline int KeyCode5(uint8_t kc) { return (kc >> 2) & 31; }

inline int EffectiveRate(int rate, int ksValue) { return rate == 0 ? 0 : std::min(63, 2 * rate + ksValue); }


// Operator output from a 10-bit phase index and a 10-bit attenuation: 14-bit signed.
inline int32_t OperatorOutput(const opm::Tables& t, uint32_t index, int32_t attenuation) {
  uint32_t quarter = index & 255;
  if (index & 256) quarter ^= 255;
  const int32_t log = t.logSin[quarter] + (attenuation << 2);
  const int shift = log >> 8;
  if (shift >= 13) return 0;
  const int32_t magnitude = ((t.exp[(log & 255) ^ 255] + 1024) << 2) >> shift;
  return (index & 512) ? -magnitude : magnitude;
}

// The same for the noise slot: full-scale square of the noise bit's sign.
inline int32_t NoiseOutput(const opm::Tables& t, bool positive, int32_t attenuation) {
  const int32_t log = attenuation << 2;
  const int shift = log >> 8;
  if (shift >= 13) return 0;
  const int32_t magnitude = ((t.exp[(log & 255) ^ 255] + 1024) << 2) >> shift;
  return positive ? magnitude : -magnitude;
}

// The YM3012 DAC receives a float of a 10-bit signed mantissa and a 3-bit exponent.
// `v` is already clipped to 16 bits, so the exponent stays within 0..6.
inline int32_t DacQuantize(int32_t v) {
  const auto magnitude = static_cast<uint32_t>(v ^ (v >> 31));
  const int shift = std::max(0, static_cast<int>(std::bit_width(magnitude)) - 9);
  return (v >> shift) << shift;
}

}  // namespace

Ym2151::Ym2151(uint32_t clockHz)
    : tables_(&opm::GetTables()),
      clock_(clockHz == 0 ? kX68000Clock : clockHz), sampleRate_(clock_ / 64) {
  Reset();
}

uint32_t Ym2151::SampleRate() const { return sampleRate_; }

void Ym2151::Reset() {
  for (Channel& ch : channels_) ch = Channel{};
  egCounter_ = 0;
  egDivider_ = 0;
  lfoPhase_ = 0;
  lfoIncrement_ = opm::LfoStep(0);
  lfrq_ = amd_ = pmd_ = lfoWave_ = 0;
  lfoHold_ = false;
  lfoNoise_ = 0;
  lfoLastStep_ = -1;
  lfoAm_ = lfoPm_ = 0;
  noiseEnable_ = false;
  noiseFreq_ = 0;
  noiseCounter_ = 0;
  noiseLfsr_ = 1;
  lfoLfsr_ = 1;
  timerA_ = Timer{};
  timerB_ = Timer{};
  timerAValue_ = 0;
  timerBValue_ = 0;
  timerA_.period = 1024;
  timerB_.period = 16 * 256;
  csm_ = false;
  status_ = 0;
}

uint8_t Ym2151::ReadStatus() const { return status_; }

void Ym2151::Write(uint8_t reg, uint8_t value) {
  if (reg >= 0x40) {
    WriteOperator(reg, value);
    return;
  }
  if (reg >= 0x20) {
    WriteChannel(reg & 7, reg & 0xF8, value);
    return;
  }
  switch (reg) {
    case 0x01:
      lfoHold_ = (value & 0x02) != 0;
      break;
    case 0x08: {
      Channel& ch = channels_[value & 7];
      for (int bit = 0; bit < 4; ++bit) {
        Operator& op = ch.op[static_cast<size_t>(kKeyOnSlot[bit])];
        if (value & (0x08 << bit))
          KeyOn(op);
        else
          KeyOff(op);
      }
      break;
    }
    case 0x0F:
      noiseEnable_ = (value & 0x80) != 0;
      noiseFreq_ = value & 31;
      break;
    case 0x10:
      timerAValue_ = static_cast<uint16_t>((timerAValue_ & 3) | (value << 2));
      timerA_.period = 1024u - timerAValue_;
      break;
    case 0x11:
      timerAValue_ = static_cast<uint16_t>((timerAValue_ & 0x3FC) | (value & 3));
      timerA_.period = 1024u - timerAValue_;
      break;
    case 0x12:
      timerBValue_ = value;
      timerB_.period = 16u * (256u - value);
      break;
    case 0x14:
      WriteTimerControl(value);
      break;
    case 0x18:
      lfrq_ = value;
      lfoIncrement_ = opm::LfoStep(value);
      break;
    case 0x19:
      if (value & 0x80)
        pmd_ = value & 0x7F;
      else
        amd_ = value & 0x7F;
      lfoLastStep_ = -1;
      break;
    case 0x1B:
      lfoWave_ = value & 3;
      lfoLastStep_ = -1;
      break;
    default:
      break;  // test registers and unused addresses
  }
}

void Ym2151::WriteChannel(int index, uint8_t reg, uint8_t value) {
  Channel& ch = channels_[static_cast<size_t>(index)];
  switch (reg) {
    case 0x20:
      ch.right = (value & 0x80) != 0;
      ch.left = (value & 0x40) != 0;
      ch.fb = (value >> 3) & 7;
      ch.con = value & 7;
      break;
    case 0x28:
      ch.kc = value & 0x7F;
      ch.pitchDirty = true;
      for (Operator& op : ch.op) UpdateRates(op, ch.kc);
      break;
    case 0x30:
      ch.kf = value & 0xFC;
      ch.pitchDirty = true;
      break;
    case 0x38:
      ch.pms = (value >> 4) & 7;
      ch.ams = value & 3;
      ch.pitchDirty = true;
      break;
    default:
      break;
  }
}

void Ym2151::WriteOperator(uint8_t reg, uint8_t value) {
  Channel& ch = channels_[reg & 7];
  Operator& op = ch.op[(reg >> 3) & 3];
  switch (reg & 0xE0) {
    case 0x40:
      op.dt1 = (value >> 4) & 7;
      op.mul = value & 15;
      ch.pitchDirty = true;
      break;
    case 0x60:
      op.tl = value & 0x7F;
      break;
    case 0x80:
      op.ks = (value >> 6) & 3;
      op.ar = value & 31;
      break;
    case 0xA0:
      op.amEnable = (value & 0x80) != 0;
      op.d1r = value & 31;
      break;
    case 0xC0:
      op.dt2 = (value >> 6) & 3;
      op.d2r = value & 31;
      ch.pitchDirty = true;
      break;
    case 0xE0:
      op.d1l = (value >> 4) & 15;
      op.rr = value & 15;
      break;
    default:
      break;
  }
  UpdateRates(op, ch.kc);
}

void Ym2151::UpdateRates(Operator& op, uint8_t kc) {
  const int ksValue = KeyCode5(kc) >> (3 - op.ks);
  op.rate[static_cast<int>(EgPhase::Attack)] = static_cast<uint8_t>(EffectiveRate(op.ar, ksValue));
  op.rate[static_cast<int>(EgPhase::Decay)] = static_cast<uint8_t>(EffectiveRate(op.d1r, ksValue));
  op.rate[static_cast<int>(EgPhase::Sustain)] = static_cast<uint8_t>(EffectiveRate(op.d2r, ksValue));
  op.rate[static_cast<int>(EgPhase::Release)] = static_cast<uint8_t>(EffectiveRate(op.rr * 2 + 1, ksValue));
}

void Ym2151::WriteTimerControl(uint8_t value) {
  csm_ = (value & 0x80) != 0;
  if (value & 0x10) status_ &= static_cast<uint8_t>(~1u);
  if (value & 0x20) status_ &= static_cast<uint8_t>(~2u);
  timerA_.irq = (value & 0x04) != 0;
  timerB_.irq = (value & 0x08) != 0;
  const bool loadA = (value & 0x01) != 0;
  const bool loadB = (value & 0x02) != 0;
  if (loadA && !timerA_.running) timerA_.counter = timerA_.period;
  if (loadB && !timerB_.running) timerB_.counter = timerB_.period;
  timerA_.running = loadA;
  timerB_.running = loadB;
}

void Ym2151::KeyOn(Operator& op) {
  if (op.keyed) return;
  op.keyed = true;
  op.phase = 0;
  op.eg = EgPhase::Attack;
  if (op.rate[static_cast<int>(EgPhase::Attack)] >= 62) {
    op.level = 0;
    op.eg = EgPhase::Decay;
  }
}

void Ym2151::KeyOff(Operator& op) {
  if (!op.keyed) return;
  op.keyed = false;
  op.eg = EgPhase::Release;
}

void Ym2151::UpdateIncrements(Channel& ch, int32_t pitchOffset) {
  const int32_t pitch = opm::PitchOf(ch.kc, ch.kf) + pitchOffset;
  const int kc5 = KeyCode5(ch.kc);
  for (Operator& op : ch.op) {
    int64_t step = static_cast<int64_t>(opm::PitchStep(pitch + opm::kDt2Pitch[op.dt2]));
    const int64_t detune = static_cast<int64_t>(opm::kDt1[op.dt1 & 3][static_cast<size_t>(kc5)])
                           << opm::kPhaseFractionBits;
    step += (op.dt1 & 4) ? -detune : detune;
    step = op.mul ? step * op.mul : step / 2;
    op.increment = static_cast<uint32_t>(static_cast<uint64_t>(step));
  }
  ch.pitchOffset = pitchOffset;
  ch.pitchDirty = false;
}

void Ym2151::StepEnvelopes() {
  const uint32_t counter = ++egCounter_;
  for (Channel& ch : channels_) {
    for (Operator& op : ch.op) {
      if (op.level >= kMaxLevel && (op.eg == EgPhase::Release || op.eg == EgPhase::Sustain)) continue;
      const int rate = op.rate[static_cast<int>(op.eg)];
      const int inc = opm::EgIncrement(rate, counter);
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
        case EgPhase::Decay: {
          const int32_t sustain = op.d1l == 15 ? 0x3E0 : op.d1l << 5;
          if (op.level < sustain) op.level += inc;
          if (op.level >= sustain) op.eg = EgPhase::Sustain;
          break;
        }
        case EgPhase::Sustain:
        case EgPhase::Release:
          op.level = std::min(kMaxLevel, op.level + inc);
          break;
      }
    }
  }
}

void Ym2151::StepLfo() {
  if (lfoHold_)
    lfoPhase_ = 0;
  else
    lfoPhase_ += lfoIncrement_;
  const int pos = static_cast<int>(lfoPhase_ >> 24);
  if (pos == lfoLastStep_) return;
  if (lfoLastStep_ >= 0) {  // a new LFO step: the noise waveform takes a new value
    for (int i = 0; i < 8; ++i) {
      const uint32_t bit = (lfoLfsr_ ^ (lfoLfsr_ >> 3)) & 1;
      lfoLfsr_ = (lfoLfsr_ >> 1) | (bit << 16);
    }
    lfoNoise_ = static_cast<uint8_t>(lfoLfsr_);
  }
  lfoLastStep_ = pos;
  int am = 0, pm = 0;
  switch (lfoWave_) {
    case 0:  // saw: pitch rises, attenuation falls
      am = 255 - pos;
      pm = pos < 128 ? pos : pos - 256;
      break;
    case 1:  // square
      am = pos < 128 ? 255 : 0;
      pm = pos < 128 ? 127 : -128;
      break;
    case 2:  // triangle
      am = pos < 128 ? 255 - 2 * pos : 2 * pos - 256;
      pm = pos < 64 ? 2 * pos : pos < 192 ? 256 - 2 * pos : 2 * pos - 512;
      pm = std::clamp(pm, -128, 127);
      break;
    default:  // noise
      am = lfoNoise_;
      pm = static_cast<int8_t>(lfoNoise_);
      break;
  }
  lfoAm_ = (am * amd_) >> 7;
  lfoPm_ = (pm * pmd_) / 128;
}

void Ym2151::StepTimers() {
  if (timerA_.running && --timerA_.counter == 0) {
    timerA_.counter = timerA_.period;
    if (timerA_.irq) status_ |= 1;
    if (csm_) {
      for (Channel& ch : channels_)
        for (Operator& op : ch.op) KeyOn(op);
    }
  }
  if (timerB_.running && --timerB_.counter == 0) {
    timerB_.counter = timerB_.period;
    if (timerB_.irq) status_ |= 2;
  }
}

void Ym2151::StepNoise() {
  // The noise shifts at clock / (32 · (32 - NFRQ)): two noise clocks per sample.
  noiseCounter_ += 2;
  const uint32_t period = 32u - noiseFreq_;
  while (noiseCounter_ >= period) {
    noiseCounter_ -= period;
    const uint32_t bit = (noiseLfsr_ ^ (noiseLfsr_ >> 3)) & 1;
    noiseLfsr_ = (noiseLfsr_ >> 1) | (bit << 16);
  }
}

int32_t Ym2151::RenderChannel(Channel& ch, bool noiseSlot) {
  int32_t pitchOffset = 0;
  if (ch.pms) pitchOffset = lfoPm_ * kPmsScale[ch.pms] / 1280;
  if (ch.pitchDirty || pitchOffset != ch.pitchOffset) UpdateIncrements(ch, pitchOffset);

  const int amShift = ch.ams;
  const int32_t am = ch.ams ? (lfoAm_ << (amShift - 1)) : 0;
  int32_t att[4];
  for (int i = 0; i < 4; ++i) {
    const Operator& op = ch.op[static_cast<size_t>(i)];
    att[i] = std::min(kMaxLevel, op.level + (op.tl << 3) + (op.amEnable ? am : 0));
  }
  const opm::Tables& tables = *tables_;
  auto calc = [&](int slot, int32_t mod) {
    const Operator& op = ch.op[static_cast<size_t>(slot)];
    return OperatorOutput(tables, ((op.phase >> 22) + static_cast<uint32_t>(mod)) & 1023, att[slot]);
  };

  const int32_t fbMod = ch.fb ? (ch.feedback[0] + ch.feedback[1]) >> (10 - ch.fb) : 0;
  const int32_t m1 = calc(kM1, fbMod);
  ch.feedback[1] = ch.feedback[0];
  ch.feedback[0] = m1;

  auto c2 = [&](int32_t mod) {
    if (noiseSlot) return NoiseOutput(tables, (noiseLfsr_ & 1) != 0, att[kC2]);
    return calc(kC2, mod);
  };

  int32_t out = 0;
  switch (ch.con) {
    case 0: {
      const int32_t c1 = calc(kC1, m1 >> 1);
      const int32_t m2 = calc(kM2, c1 >> 1);
      out = c2(m2 >> 1);
      break;
    }
    case 1: {
      const int32_t c1 = calc(kC1, 0);
      const int32_t m2 = calc(kM2, (m1 + c1) >> 1);
      out = c2(m2 >> 1);
      break;
    }
    case 2: {
      const int32_t c1 = calc(kC1, 0);
      const int32_t m2 = calc(kM2, c1 >> 1);
      out = c2((m1 + m2) >> 1);
      break;
    }
    case 3: {
      const int32_t c1 = calc(kC1, m1 >> 1);
      const int32_t m2 = calc(kM2, 0);
      out = c2((c1 + m2) >> 1);
      break;
    }
    case 4: {
      const int32_t c1 = calc(kC1, m1 >> 1);
      const int32_t m2 = calc(kM2, 0);
      out = c1 + c2(m2 >> 1);
      break;
    }
    case 5:
      out = calc(kC1, m1 >> 1) + calc(kM2, m1 >> 1) + c2(m1 >> 1);
      break;
    case 6:
      out = calc(kC1, m1 >> 1) + calc(kM2, 0) + c2(0);
      break;
    default:
      out = m1 + calc(kC1, 0) + calc(kM2, 0) + c2(0);
      break;
  }
  for (Operator& op : ch.op) op.phase += op.increment;
  return out;
}

void Ym2151::Generate(int16_t* stereo, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    StepLfo();
    if (++egDivider_ == 3) {
      egDivider_ = 0;
      StepEnvelopes();
    }
    int32_t left = 0, right = 0;
    for (int c = 0; c < kChannels; ++c) {
      Channel& ch = channels_[static_cast<size_t>(c)];
      bool silent = true;
      for (const Operator& op : ch.op) silent = silent && op.level >= kMaxLevel;
      if (silent) {
        ch.feedback[0] = ch.feedback[1] = 0;
        continue;
      }
      const int32_t out = RenderChannel(ch, c == 7 && noiseEnable_);
      if (ch.left) left += out;
      if (ch.right) right += out;
    }
    StepNoise();
    StepTimers();
    stereo[2 * i] = static_cast<int16_t>(DacQuantize(std::clamp(left, -32768, 32767)));
    stereo[2 * i + 1] = static_cast<int16_t>(DacQuantize(std::clamp(right, -32768, 32767)));
  }
}

}  // namespace hibiki::chips
