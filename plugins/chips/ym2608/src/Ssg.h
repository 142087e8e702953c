// SPDX-License-Identifier: GPL-3.0-or-later
// The YM2608's SSG: three square-wave tone channels, a noise generator, the
// mixer, a 32-step envelope generator and the logarithmic volume table. Its
// clock is the master clock / 8, so tone frequency = clock / (128 · TP).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hibiki::chips::opna {

class Ssg {
 public:
  // SSG clocks per output sample (master / 8 against master / 144).
  static constexpr uint32_t kClocksPerSample = 18;
  // Output of one channel at the loudest level (the output is unipolar).
  static constexpr int32_t kFullScale = 8192;

  Ssg();
  void Reset();
  // The SSG clock as the master clock divided by 8 (default) or 4; the
  // periods already written are taken at the new clock.
  void SetClockDivider(int divider);
  void Write(uint8_t reg, uint8_t value);  // registers 0x00..0x0F
  uint8_t Read(uint8_t reg) const;
  // Writes `frames` mono samples (sum of the three channels) to `out`.
  void Render(int32_t* out, size_t frames);

 private:
  struct Tone {
    uint32_t halfPeriod = 8;  // SSG clocks between edges
    uint32_t counter = 0;
    uint32_t output = 0;  // 0 or 1
  };

  void StepEnvelope();
  void RestartEnvelope();

  std::array<uint8_t, 16> regs_{};
  std::array<Tone, 3> tone_{};
  std::array<int32_t, 32> amplitude_{};  // 32-step volume table
  uint32_t noisePeriod_ = 16;
  uint32_t noiseCounter_ = 0;
  uint32_t noiseLfsr_ = 1;
  uint32_t envelopePeriod_ = 8;
  uint32_t envelopeCounter_ = 0;
  int envelopeStep_ = 31;   // counts down 31..0
  int envelopeInvert_ = 0;  // 0 or 31: rising shapes play the steps upside down
  bool envelopeHold_ = false, envelopeAlternate_ = false, envelopeHolding_ = false;
  int envelopeVolume_ = 0;    // 0..31
  uint32_t periodShift_ = 0;  // 1 with the clock at master / 4: every period counts half
};

}  // namespace hibiki::chips::opna
