// SPDX-License-Identifier: GPL-3.0-or-later
// The FM part of the YM2608: six channels of the shared FM engine with the
// OPN's F-number/block frequency, detune, channel 3 special mode and the
// OPN hardware LFO. Runs one step per output sample (clock / 144).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fm/FmOperator.h"
#include "fm/FmVoice.h"

namespace hibiki::chips::opna {

class OpnFm {
 public:
  static constexpr int kChannels = 6;
  static constexpr size_t kBlockFrames = fm::kBlockFrames;

  OpnFm();
  void Reset();
  // Registers 0x30..0xB6 of either bank; `bank` 0 addresses channels 1-3, 1 channels 4-6.
  void WriteChannelRegister(int bank, uint8_t reg, uint8_t value);
  void WriteKey(uint8_t value);        // register 0x28
  void WriteLfo(uint8_t value);        // register 0x22
  void SetChannel3Mode(uint8_t mode);  // bits 7-6 of register 0x27: 0 normal, 1 special, 2 CSM
  void SetSixChannels(bool on) { sixChannels_ = on; }
  // CSM: timer A overflowed; keys channel 3 on for one sample.
  void CsmKeyOn();
  void CsmKeyOff();
  bool Csm() const { return ch3Mode_ == 2; }

  // Adds `frames` (at most kBlockFrames) stereo samples to `mix`.
  void Render(int32_t* mix, size_t frames);

 private:
  struct Channel : fm::Voice<fm::Operator> {
    Channel() { left = right = true; }
    uint16_t fnum = 0;
    uint8_t block = 0;
    // Channel 3 special mode: F-number and block of S1, S2, S3 (register order index 0, 2, 1).
    std::array<uint16_t, 4> slotFnum{};
    std::array<uint8_t, 4> slotBlock{};
    uint8_t ams = 0, pms = 0;
    bool pitchDirty = true;
    int32_t pmFactor = 0;  // LFO pitch factor (Q16, 0 = none) the increments were computed for
  };

  bool SpecialFrequencies(int ch) const { return ch == 2 && ch3Mode_ != 0; }
  void UpdateIncrements(int chIndex, int32_t pmFactor);
  void UpdateRates(int chIndex);
  void PrepareBlock(fm::Block& block);
  template <int Algorithm, bool Am>
  void RenderChannel(int chIndex, const fm::Block& block, int32_t* mix);

  const fm::Tables* tables_;
  std::array<Channel, kChannels> channels_{};
  std::array<uint8_t, kChannels> fnumLatch_{};  // 0xA4-0xA6 value waiting for its 0xA0-0xA2 write
  std::array<uint8_t, 4> slotLatch_{};          // the same for 0xAC-0xAE, by register-order slot
  uint8_t ch3Mode_ = 0;
  bool sixChannels_ = true;

  uint32_t egCounter_ = 0;
  uint32_t egDivider_ = 0;
  bool lfoOn_ = false;
  uint8_t lfoRate_ = 0;
  uint32_t lfoDivider_ = 0;
  uint8_t lfoStep_ = 0;  // 0..127
};

}  // namespace hibiki::chips::opna
