#include "Ssg.h"

#include <cmath>

namespace hibiki::chips::opna {

Ssg::Ssg() {
  // 1.5 dB per step; the sixteen fixed levels use every second step.
  amplitude_[0] = 0;
  for (int n = 1; n < 32; ++n)
    amplitude_[static_cast<size_t>(n)] =
        static_cast<int32_t>(std::lround(kFullScale * std::pow(10.0, -1.5 * (31 - n) / 20.0)));
  Reset();
}

void Ssg::Reset() {
  regs_.fill(0);
  for (Tone& t : tone_) t = Tone{};
  noisePeriod_ = 16;
  noiseCounter_ = 0;
  noiseLfsr_ = 1;
  envelopePeriod_ = 8;
  envelopeCounter_ = 0;
  regs_[7] = 0x3F;  // everything muted until a driver sets the mixer
  regs_[13] = 0;
  RestartEnvelope();
}

uint8_t Ssg::Read(uint8_t reg) const { return regs_[reg & 15]; }

void Ssg::Write(uint8_t reg, uint8_t value) {
  reg &= 15;
  regs_[reg] = value;
  switch (reg) {
    case 0: case 1: case 2: case 3: case 4: case 5: {
      const size_t ch = reg >> 1;
      const uint32_t period = regs_[2 * ch] | ((regs_[2 * ch + 1] & 15u) << 8);
      tone_[ch].halfPeriod = 8 * (period ? period : 1);
      break;
    }
    case 6:
      noisePeriod_ = 16 * ((value & 31) ? (value & 31u) : 1u);
      break;
    case 11: case 12: {
      const uint32_t period = regs_[11] | (static_cast<uint32_t>(regs_[12]) << 8);
      envelopePeriod_ = 8 * (period ? period : 1);
      break;
    }
    case 13:
      RestartEnvelope();
      break;
    default:
      break;
  }
}

void Ssg::RestartEnvelope() {
  const uint8_t shape = regs_[13] & 15;
  envelopeStep_ = 31;
  envelopeCounter_ = 0;
  envelopeInvert_ = (shape & 4) ? 31 : 0;
  if (shape & 8) {
    envelopeHold_ = (shape & 1) != 0;
    envelopeAlternate_ = (shape & 2) != 0;
  } else {  // shapes 0-7 play one ramp and stay silent
    envelopeHold_ = true;
    envelopeAlternate_ = envelopeInvert_ != 0;
  }
  envelopeHolding_ = false;
  envelopeVolume_ = envelopeStep_ ^ envelopeInvert_;
}

void Ssg::StepEnvelope() {
  if (envelopeHolding_) return;
  if (--envelopeStep_ < 0) {
    if (envelopeHold_) {
      if (envelopeAlternate_) envelopeInvert_ ^= 31;
      envelopeHolding_ = true;
      envelopeStep_ = 0;
    } else {
      if (envelopeAlternate_) envelopeInvert_ ^= 31;
      envelopeStep_ = 31;
    }
  }
  envelopeVolume_ = envelopeStep_ ^ envelopeInvert_;
}

void Ssg::Render(int32_t* out, size_t frames) {
  const uint8_t mixer = regs_[7];
  for (size_t i = 0; i < frames; ++i) {
    for (Tone& t : tone_) {
      t.counter += kClocksPerSample;
      while (t.counter >= t.halfPeriod) {
        t.counter -= t.halfPeriod;
        t.output ^= 1;
      }
    }
    noiseCounter_ += kClocksPerSample;
    while (noiseCounter_ >= noisePeriod_) {
      noiseCounter_ -= noisePeriod_;
      const uint32_t bit = (noiseLfsr_ ^ (noiseLfsr_ >> 3)) & 1;  // 17-bit LFSR
      noiseLfsr_ = (noiseLfsr_ >> 1) | (bit << 16);
    }
    envelopeCounter_ += kClocksPerSample;
    while (envelopeCounter_ >= envelopePeriod_) {
      envelopeCounter_ -= envelopePeriod_;
      StepEnvelope();
    }
    const uint32_t noise = noiseLfsr_ & 1;
    int32_t sum = 0;
    for (size_t ch = 0; ch < 3; ++ch) {
      const uint32_t toneOff = (mixer >> ch) & 1, noiseOff = (mixer >> (ch + 3)) & 1;
      if (!((tone_[ch].output | toneOff) & (noise | noiseOff))) continue;
      const uint8_t volume = regs_[8 + ch];
      const int level = (volume & 0x10) ? envelopeVolume_ : ((volume & 15) ? 2 * (volume & 15) + 1 : 0);
      sum += amplitude_[static_cast<size_t>(level)];
    }
    out[i] = sum;
  }
}

}  // namespace hibiki::chips::opna
