// SPDX-License-Identifier: GPL-3.0-or-later
// The YM2608's ADPCM unit: Yamaha ADPCM played from the 256 KiB sample
// memory between a start and a stop address (32-byte units) at the delta-N
// rate, with repeat, level and pan, and CPU access to the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pcm/Resampler.h"
#include "pcm/YamahaAdpcm.h"
#include "pcm/ZeroedBytes.h"

namespace hibiki::chips::opna {

class AdpcmB {
 public:
  static constexpr size_t kMemoryBytes = 256 * 1024;
  static constexpr int kAddressShift = 5;  // one address step is 32 bytes

  // Events for the status register.
  enum Event : uint8_t { kEndOfSample = 0x04, kBufferReady = 0x08 };

  AdpcmB();
  void Reset();
  // Registers 0x00..0x0F of the second bank. Returns the events raised.
  uint8_t Write(uint8_t reg, uint8_t value);
  // Register 0x08 read in memory-read mode.
  uint8_t ReadData(uint8_t* events);
  bool Playing() const { return playing_; }
  void SetInterpolation(pcm::Interpolation mode) { interpolation_ = mode; }

  // Adds `frames` stereo samples to `mix`; returns the events raised.
  uint8_t Render(int32_t* mix, size_t frames);

  std::span<uint8_t> Memory() { return memory_; }
  std::span<const uint8_t> Memory() const { return memory_; }

 private:
  uint32_t StartByte() const {
    return static_cast<uint32_t>(regs_[2] | regs_[3] << 8) << kAddressShift;
  }
  uint32_t StopByte() const {
    return ((static_cast<uint32_t>(regs_[4] | regs_[5] << 8) + 1) << kAddressShift) - 1;
  }
  uint32_t LimitByte() const {
    return ((static_cast<uint32_t>(regs_[12] | regs_[13] << 8) + 1) << kAddressShift) - 1;
  }
  void Start();
  int32_t NextSample();  // decodes the next nibble; handles the stop address

  pcm::ZeroedBytes memory_;
  uint8_t regs_[16] = {};
  bool playing_ = false;
  bool ended_ = false;         // passed the stop address during this render
  uint32_t nibble_ = 0;        // next nibble to decode (address · 2)
  uint32_t memoryAccess_ = 0;  // byte address of CPU reads and writes
  pcm::YamahaAdpcmDecoder decoder_;
  pcm::Resampler resampler_;
  pcm::Interpolation interpolation_ = pcm::Interpolation::Linear;
  int32_t gainLeft_ = 0, gainRight_ = 0;  // level / 256 per side, Q8
};

}  // namespace hibiki::chips::opna
