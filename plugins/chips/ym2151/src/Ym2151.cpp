// SPDX-License-Identifier: GPL-3.0-or-later
#include "ym2151/Ym2151.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "OpmTables.h"

namespace hibiki::chips {
namespace {

// Operator slots in register order.
constexpr int kM1 = 0, kM2 = 1, kC1 = 2, kC2 = 3;
// Key-on register bits 3..6 name M1, C1, M2, C2; their register-order slots:
constexpr int kKeyOnSlot[4] = {kM1, kC1, kM2, kC2};

// The YM3012 DAC receives a float of a 10-bit signed mantissa and a 3-bit exponent.
// `v` is already clipped to 16 bits, so the exponent stays within 0..6.
inline int32_t DacQuantize(int32_t v) {
  const auto magnitude = static_cast<uint32_t>(v ^ (v >> 31));
  // bit_width(magnitude) - 9, and 0 for magnitudes that fit the mantissa.
  const auto shift = static_cast<int>(std::bit_width(magnitude >> 9));
  return (v >> shift) << shift;
}

#if defined(__SSE2__)
// DacQuantize of eight samples already clipped to 16 bits. (v >> s) << s
// clears the s low bits, and with s = bit_width(magnitude >> 9) those are
// the bits from the top one of magnitude >> 9 down, smeared out by shifts.
inline __m128i DacQuantize(__m128i v) {
  const __m128i magnitude = _mm_xor_si128(v, _mm_srai_epi16(v, 15));
  __m128i cleared = _mm_srli_epi16(magnitude, 9);  // 6 bits at most
  cleared = _mm_or_si128(cleared, _mm_srli_epi16(cleared, 1));
  cleared = _mm_or_si128(cleared, _mm_srli_epi16(cleared, 2));
  cleared = _mm_or_si128(cleared, _mm_srli_epi16(cleared, 4));
  return _mm_andnot_si128(cleared, v);
}
#endif

}  // namespace

Ym2151::Ym2151(uint32_t clockHz)
    : tables_(&fm::GetTables()),
      clock_(clockHz < 64 ? kX68000Clock : clockHz),
      sampleRate_(clock_ / 64) {
  Reset();
}

uint32_t Ym2151::SampleRate() const { return sampleRate_; }

void Ym2151::Reset() {
  for (Channel& ch : channels_) ch = Channel{};
  egCounter_ = 0;
  egDivider_ = 0;
  lfoPhase_ = 0;
  lfoIncrement_ = opm::LfoStep(0);
  amd_ = pmd_ = lfoWave_ = 0;
  lfoHold_ = false;
  lfoNoise_ = 0;
  lfoLastStep_ = -1;
  lfoAm_ = lfoPm_ = 0;
  noiseEnable_ = false;
  noiseFreq_ = 0;
  noiseCounter_ = 0;
  noiseLfsr_ = 1;
  lfoLfsr_ = 1;
  timers_.Reset();
  csm_ = false;
  csmPulse_ = false;
  status_ = 0;
}

uint8_t Ym2151::ReadStatus() const { return status_; }

uint32_t Ym2151::SamplesUntilOverflow(int timer) const {
  return timers_.SamplesUntilOverflow(timer);
}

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
    case 0x01: lfoHold_ = (value & 0x02) != 0; break;
    case 0x08: {
      Channel& ch = channels_[value & 7];
      for (int bit = 0; bit < 4; ++bit) {
        Operator& op = ch.op[static_cast<size_t>(kKeyOnSlot[bit])];
        op.keyHeld = (value & (0x08 << bit)) != 0;
        if (op.keyHeld) {
          if (fm::KeyOn(op)) ch.audible = true;
        } else {
          fm::KeyOff(op);
        }
      }
      break;
    }
    case 0x0F:
      noiseEnable_ = (value & 0x80) != 0;
      noiseFreq_ = value & 31;
      break;
    case 0x10: timers_.SetAHigh(value); break;
    case 0x11: timers_.SetALow(value); break;
    case 0x12: timers_.SetB(value); break;
    case 0x14: WriteTimerControl(value); break;
    case 0x18: lfoIncrement_ = opm::LfoStep(value); break;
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
    default: break;  // test registers and unused addresses
  }
}

void Ym2151::WriteChannel(int index, uint8_t reg, uint8_t value) {
  Channel& ch = channels_[static_cast<size_t>(index)];
  switch (reg) {
    case 0x20:
      ch.right = (value & 0x80) != 0;
      ch.left = (value & 0x40) != 0;
      ch.fb = (value >> 3) & 7;
      ch.algorithm = value & 7;
      break;
    case 0x28:
      ch.kc = value & 0x7F;
      ch.pitchDirty = true;
      for (Operator& op : ch.op) fm::UpdateRates(op, opm::KeyCode5(ch.kc));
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
    default: break;
  }
}

void Ym2151::WriteOperator(uint8_t reg, uint8_t value) {
  Channel& ch = channels_[reg & 7];
  Operator& op = ch.op[(reg >> 3) & 3];
  switch (reg & 0xE0) {
    case 0x40:
      op.dt = (value >> 4) & 7;
      op.mul = value & 15;
      ch.pitchDirty = true;
      break;
    case 0x60: fm::SetTotalLevel(op, value); break;
    case 0x80:
      op.ks = (value >> 6) & 3;
      op.ar = value & 31;
      break;
    case 0xA0:
      op.amEnable = (value & 0x80) != 0;
      op.amMask = op.amEnable ? -1 : 0;
      op.dr = value & 31;
      break;
    case 0xC0:
      op.dt2 = (value >> 6) & 3;
      op.sr = value & 31;
      ch.pitchDirty = true;
      break;
    case 0xE0:
      fm::SetSustainLevel(op, static_cast<uint8_t>(value >> 4));
      op.rr = value & 15;
      break;
    default: break;
  }
  fm::UpdateRates(op, opm::KeyCode5(ch.kc));
}

void Ym2151::WriteTimerControl(uint8_t value) {
  csm_ = (value & 0x80) != 0;
  status_ &= static_cast<uint8_t>(~timers_.WriteControl(value));
}

void Ym2151::UpdateLfoStep() {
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

void Ym2151::PrepareBlock(fm::Block& block) {
  const size_t frames = block.frames;
  // LFO, envelope clock and noise keep to themselves: each goes through the block on its own.
  uint32_t lfoPhase = lfoPhase_;
  for (size_t i = 0; i < frames; ++i) {
    lfoPhase = lfoHold_ ? 0 : lfoPhase + lfoIncrement_;
    // Between LFO steps the AM/PM values, and the block's record of them, stand.
    if (i == 0 || static_cast<int>(lfoPhase >> 24) != lfoLastStep_) {
      lfoPhase_ = lfoPhase;
      UpdateLfoStep();
      block.SetLfo(i, lfoAm_, lfoPm_);
    }
  }
  lfoPhase_ = lfoPhase;
  // The envelope generator steps on every third sample.
  for (size_t i = 2 - egDivider_; i < frames; i += 3)
    if (++egCounter_) block.AddClock(i, egCounter_);
  egDivider_ = static_cast<uint32_t>((egDivider_ + frames) % 3);
  if (noiseEnable_) {
    for (size_t i = 0; i < frames; ++i) {
      block.noise[i] = (noiseLfsr_ & 1) != 0;
      StepNoise();
    }
  } else {
    std::fill_n(block.noise.begin(), frames, (noiseLfsr_ & 1) != 0);
  }
}

void Ym2151::Generate(int16_t* stereo, size_t frames) {
  fm::Block block;
  int32_t mix[2 * fm::kBlockFrames];
  while (frames > 0) {
    if (csmPulse_) {
      csmPulse_ = false;
      for (Channel& ch : channels_)
        for (Operator& op : ch.op)
          if (!op.keyHeld) fm::KeyOff(op);
    }
    size_t n = std::min(frames, fm::kBlockFrames);
    // A CSM key-on at timer A overflow must end the block so that it applies from the next sample.
    if (csm_ && timers_.SamplesUntilOverflow(0))
      n = std::min<size_t>(n, timers_.SamplesUntilOverflow(0));
    block.Begin(n);
    PrepareBlock(block);
    std::fill_n(mix, 2 * n, 0);
    RenderChannels(block, mix);
    size_t i = 0;
#if defined(__SSE2__)
    // Four frames at a time; the pack's saturation is the clip to 16 bits.
    for (; i + 4 <= n; i += 4) {
      const __m128i clipped =
          _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mix + 2 * i)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(mix + 2 * i + 4)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(stereo + 2 * i), DacQuantize(clipped));
    }
#endif
    for (; i < n; ++i) {
      stereo[2 * i] = static_cast<int16_t>(DacQuantize(std::clamp(mix[2 * i], -32768, 32767)));
      stereo[2 * i + 1] =
          static_cast<int16_t>(DacQuantize(std::clamp(mix[2 * i + 1], -32768, 32767)));
    }
    bool aOverflowed = false;
    status_ |= timers_.Advance(static_cast<uint32_t>(n), &aOverflowed);
    if (aOverflowed && csm_) {  // composite sine mode: key every slot on for one sample
      for (Channel& ch : channels_)
        for (Operator& op : ch.op)
          if (fm::KeyOn(op)) ch.audible = true;
      csmPulse_ = true;
    }
    stereo += 2 * n;
    frames -= n;
  }
}

}  // namespace hibiki::chips
