// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ssg.h"

#include <algorithm>
#include <cmath>

namespace hibiki::chips::opna {

Ssg::Ssg() {
  // 1.5 dB per step; the sixteen fixed levels use every second step.
  amplitude_[0] = 0;
  // Entry 31 is kFullScale. Entry 0 is set to true silence instead of the -46.5 dB the formula
  // would give.
  for (int n = 1; n < 32; ++n)
    amplitude_[static_cast<size_t>(n)] =
        static_cast<int32_t>(std::lround(kFullScale * std::pow(10.0, -1.5 * (31 - n) / 20.0)));
  Reset();
}

void Ssg::Reset() {
  regs_.fill(0);
  for (Tone& t : tone_) t = Tone{};
  noisePeriod_ = 16u >> periodShift_;
  noiseCounter_ = 0;
  // The shift register must not start at zero: its feedback is an XOR of its own bits, so it would
  // stay zero forever.
  noiseLfsr_ = 1;
  envelopePeriod_ = 8u >> periodShift_;
  envelopeCounter_ = 0;
  regs_[7] = 0x3F;  // everything muted until a driver sets the mixer
  regs_[13] = 0;
  RestartEnvelope();
}

// Any divider other than 4 counts as 8. Writing the period registers back recomputes the periods;
// one register of a pair is enough because Write reads both halves. Register 13 is left out since
// writing it would restart the envelope.
void Ssg::SetClockDivider(int divider) {
  periodShift_ = divider == 4 ? 1 : 0;
  for (uint8_t reg : {uint8_t{0}, uint8_t{2}, uint8_t{4}, uint8_t{6}, uint8_t{11}})
    Write(reg, regs_[reg]);
}

uint8_t Ssg::Read(uint8_t reg) const { return regs_[reg & 15]; }

void Ssg::Write(uint8_t reg, uint8_t value) {
  reg &= 15;
  // The raw value is kept, unused bits included, and Read returns it.
  regs_[reg] = value;
  switch (reg) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
      const size_t ch = reg >> 1;
      // Twelve bits from two registers: 0x1C and 0x01 make 0x11C = 284, or 2272 clocks per half
      // period at the default divider. A period of 0 counts as 1, which also keeps the edge loops
      // in Render from running forever. The counter is not reset.
      const uint32_t period = regs_[2 * ch] | ((regs_[2 * ch + 1] & 15u) << 8);
      tone_[ch].halfPeriod = (8 >> periodShift_) * (period ? period : 1);
      break;
    }
    case 6: noisePeriod_ = (16u >> periodShift_) * ((value & 31) ? (value & 31u) : 1u); break;
    case 11:
    case 12: {
      const uint32_t period = regs_[11] | (static_cast<uint32_t>(regs_[12]) << 8);
      envelopePeriod_ = (8u >> periodShift_) * (period ? period : 1);
      break;
    }
    case 13: RestartEnvelope(); break;
    default: break;
  }
}

// The step always counts down from 31; XOR with 31 turns that into a rising ramp. Shape bit 2
// therefore selects whether the volume starts at 0 or at 31.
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
    // A rising single ramp has to flip at its end: the held step 0 is then no longer inverted and
    // gives volume 0, not 31.
    envelopeAlternate_ = envelopeInvert_ != 0;
  }
  envelopeHolding_ = false;
  envelopeVolume_ = envelopeStep_ ^ envelopeInvert_;
}

void Ssg::StepEnvelope() {
  if (envelopeHolding_) return;
  // End of a ramp. Holding freezes step 0, whose volume depends on the inversion: shape 13 rises
  // and stays at 31, while shape 11 falls, flips and then stays at 31. Without hold, the flip
  // makes a triangle, as in shape 10.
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

// Advances in runs over which the output is constant, and goes sample by sample only where
// something changes.
void Ssg::Render(int32_t* out, size_t frames) {
  // What stays fixed through the call, in locals: the stores to `out` could otherwise alias the
  // members.
  const uint8_t mixer = regs_[7];
  uint32_t toneOff[3], noiseOff[3], counter[3], halfPeriod[3], output[3];
  bool followsEnvelope[3];
  int32_t amplitude[3];
  for (size_t ch = 0; ch < 3; ++ch) {
    toneOff[ch] = (mixer >> ch) & 1;
    noiseOff[ch] = (mixer >> (ch + 3)) & 1;
    counter[ch] = tone_[ch].counter;
    halfPeriod[ch] = tone_[ch].halfPeriod;
    output[ch] = tone_[ch].output;
    const uint8_t volume = regs_[8 + ch];
    followsEnvelope[ch] = (volume & 0x10) != 0;
    // Fixed volumes 1..15 map to the odd entries 3..31, and 0 maps to silence.
    const int level =
        followsEnvelope[ch] ? envelopeVolume_ : ((volume & 15) ? 2 * (volume & 15) + 1 : 0);
    amplitude[ch] = amplitude_[static_cast<size_t>(level)];
  }
  uint32_t noiseCounter = noiseCounter_, noiseLfsr = noiseLfsr_, envelopeCounter = envelopeCounter_;
  const uint32_t noisePeriod = noisePeriod_, envelopePeriod = envelopePeriod_;
  // Whether the noise and the envelope reach the output at all.
  bool noiseHeard = false, envelopeHeard = false;
  for (size_t ch = 0; ch < 3; ++ch) {
    // An envelope-driven channel counts even when its amplitude is 0 now, because the envelope may
    // raise it later in the call.
    noiseHeard |= noiseOff[ch] == 0 && (followsEnvelope[ch] || amplitude[ch] != 0);
    envelopeHeard |= followsEnvelope[ch];
  }
  // Samples (of kClocksPerSample clocks each) before a counter reaches its
  // period; the sample that does is not part of a run. A period written
  // shorter than the count so far is reached on the next sample.
  auto untilEdge = [](uint32_t counter, uint32_t period) -> size_t {
    if (counter >= period) return 0;
    // With a period of 100 and a count of 30, three samples bring the count to 84 and the fourth
    // passes 100, so the run is 3.
    return (period - counter + kClocksPerSample - 1) / kClocksPerSample - 1;
  };
  auto stepNoise = [&] {
    // A loop, because a run may span many periods of an unheard noise and even one sample's 18
    // clocks can exceed the shortest period.
    while (noiseCounter >= noisePeriod) {
      noiseCounter -= noisePeriod;
      const uint32_t bit = (noiseLfsr ^ (noiseLfsr >> 3)) & 1;  // 17-bit LFSR
      noiseLfsr = (noiseLfsr >> 1) | (bit << 16);
    }
  };
  auto stepEnvelope = [&] {
    if (envelopeCounter < envelopePeriod) return;
    do {
      envelopeCounter -= envelopePeriod;
      StepEnvelope();
    } while (envelopeCounter >= envelopePeriod);
    for (size_t ch = 0; ch < 3; ++ch)
      if (followsEnvelope[ch]) amplitude[ch] = amplitude_[static_cast<size_t>(envelopeVolume_)];
  };
  auto sumNow = [&] {
    const uint32_t noise = noiseLfsr & 1;
    int32_t sum = 0;
    for (size_t ch = 0; ch < 3; ++ch) {
      // A set mixer bit forces its source to 1, so a channel with tone and noise both off outputs
      // its amplitude as a constant level.
      const uint32_t on = (output[ch] | toneOff[ch]) & (noise | noiseOff[ch]);
      // Negating 1 gives an all-ones mask, negating 0 gives none.
      sum += amplitude[ch] & -static_cast<int32_t>(on);
    }
    return sum;
  };
  size_t i = 0;
  while (i < frames) {
    // A run of samples in which no square wave, heard noise or heard envelope changes.
    size_t run = frames - i;
    for (size_t ch = 0; ch < 3; ++ch) run = std::min(run, untilEdge(counter[ch], halfPeriod[ch]));
    if (noiseHeard) run = std::min(run, untilEdge(noiseCounter, noisePeriod));
    if (envelopeHeard) run = std::min(run, untilEdge(envelopeCounter, envelopePeriod));
    if (run > 0) {
      std::fill_n(out + i, run, sumNow());
      const auto clocks = static_cast<uint32_t>(run * kClocksPerSample);
      for (size_t ch = 0; ch < 3; ++ch) counter[ch] += clocks;
      // Noise and envelope advance even when unheard, so their state is right once a later
      // register write makes them audible.
      noiseCounter += clocks;
      stepNoise();
      envelopeCounter += clocks;
      stepEnvelope();
      i += run;
      continue;
    }
    for (size_t ch = 0; ch < 3; ++ch) {
      counter[ch] += kClocksPerSample;
      // A half period shorter than 18 clocks toggles more than once per sample; the sample takes
      // the state after the last edge.
      while (counter[ch] >= halfPeriod[ch]) {
        counter[ch] -= halfPeriod[ch];
        output[ch] ^= 1;
      }
    }
    noiseCounter += kClocksPerSample;
    stepNoise();
    envelopeCounter += kClocksPerSample;
    stepEnvelope();
    out[i++] = sumNow();
  }
  // Only the local copies need storing. StepEnvelope has already updated the envelope's step,
  // inversion and volume in the members.
  for (size_t ch = 0; ch < 3; ++ch) {
    tone_[ch].counter = counter[ch];
    tone_[ch].output = output[ch];
  }
  noiseCounter_ = noiseCounter;
  noiseLfsr_ = noiseLfsr;
  envelopeCounter_ = envelopeCounter;
}

}  // namespace hibiki::chips::opna
