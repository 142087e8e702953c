// SPDX-License-Identifier: GPL-3.0-or-later
// Yamaha YM2151 (OPM) FM sound chip as wired in the X68000: 8 channels of 4
// operators, hardware LFO, noise, two timers, stereo output at clock / 64.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fm/FmOperator.h"
#include "fm/FmTimers.h"
#include "fm/FmVoice.h"

namespace hibiki::chips {

class Ym2151 {
 public:
  static constexpr uint32_t kX68000Clock = 4000000;
  static constexpr int kChannels = 8;
  static constexpr int kOperators = 4;

  explicit Ym2151(uint32_t clockHz = kX68000Clock);

  uint32_t SampleRate() const;  // clock / 64 (62500 Hz on the X68000)
  void Reset();
  void Write(uint8_t reg, uint8_t value);         // any value, any order, always safe
  uint8_t ReadStatus() const;                     // bit0 timer A overflow, bit1 timer B overflow
  void Generate(int16_t* stereo, size_t frames);  // writes frames interleaved L,R at SampleRate()
  // Samples left until timer 0 (A) or 1 (B) next overflows; 0 when it is stopped.
  // Lets a driver render exactly up to its next timer tick.
  uint32_t SamplesUntilOverflow(int timer) const;

 private:
  // An operator of the shared FM engine plus the OPM's coarse detune.
  struct Operator : fm::Operator {
    uint8_t dt2 = 0;
  };

  struct Channel : fm::Voice<Operator> {
    uint8_t kc = 0, kf = 0, pms = 0, ams = 0;
    bool pitchDirty = true;
    int32_t pitchOffset = -1;  // LFO pitch offset the increments were computed for
  };

  void WriteChannel(int ch, uint8_t reg, uint8_t value);
  void WriteOperator(uint8_t reg, uint8_t value);
  void WriteTimerControl(uint8_t value);
  // Samples are rendered in blocks; the global parts of each sample (LFO,
  // envelope clock, noise) are worked out first, then each channel runs
  // through the block on its own.
  void UpdateIncrements(Channel& ch, int32_t pitchOffset);
  // The AM/PM values for the LFO position lfoPhase_ has reached; a no-op on the same position.
  void UpdateLfoStep();
  void StepNoise();
  void PrepareBlock(fm::Block& block);
  // Adds every sounding channel's output over `block` to `mix`.
  void RenderChannels(const fm::Block& block, int32_t* mix);
  void RenderBlock(Channel& ch, bool noiseSlot, const fm::Block& block, int32_t* mix);
  template <int Con, bool Noise, bool Am>
  void RenderBlockWith(Channel& ch, const fm::Block& block, int32_t* mix);

  const fm::Tables* tables_;  // the chip's fixed tables, shared by every instance
  uint32_t clock_;
  uint32_t sampleRate_;
  std::array<Channel, kChannels> channels_{};

  // Envelope generator: clocked once every three samples.
  uint32_t egCounter_ = 0;
  uint32_t egDivider_ = 0;

  // LFO.
  uint32_t lfoPhase_ = 0;
  uint32_t lfoIncrement_ = 0;
  uint8_t amd_ = 0, pmd_ = 0, lfoWave_ = 0;
  bool lfoHold_ = false;
  uint8_t lfoNoise_ = 0;
  int lfoLastStep_ = -1;  // LFO position the AM/PM values were computed for; -1 = recompute
  int32_t lfoAm_ = 0;     // 0..254, attenuation units before the AMS shift
  int32_t lfoPm_ = 0;     // -127..127

  // Noise on channel 8 operator 4.
  bool noiseEnable_ = false;
  uint8_t noiseFreq_ = 0;
  uint32_t noiseCounter_ = 0;
  uint32_t noiseLfsr_ = 1;
  uint32_t lfoLfsr_ = 1;

  fm::Timers timers_;
  bool csm_ = false;
  bool csmPulse_ = false;  // CSM keyed everything on during the previous sample
  uint8_t status_ = 0;
};

}  // namespace hibiki::chips
