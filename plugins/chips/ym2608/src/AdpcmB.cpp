// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdpcmB.h"

namespace hibiki::chips::opna {

// Plays ADPCM nibbles from sample memory into a stereo mix and gives the CPU byte access to the
// same memory. Register writes land in regs_, from which addresses are recomputed on use, so
// changed stop or limit values affect a sound already playing. Start primes the resampler with one
// decoded sample; Render then pulls more through NextSample, which handles stop, repeat and wrap.
// CPU transfers advance memoryAccess_, separate from the playback position nibble_.
AdpcmB::AdpcmB() : memory_(kMemoryBytes) { Reset(); }

void AdpcmB::Reset() {
  for (uint8_t& r : regs_) r = 0;
  regs_[12] = regs_[13] = 0xFF;  // limit: the whole memory
  playing_ = false;
  ended_ = false;
  nibble_ = 0;
  memoryAccess_ = 0;
  decoder_.Reset();
  resampler_ = pcm::Resampler{};
  gainLeft_ = gainRight_ = 0;
}

uint8_t AdpcmB::Write(uint8_t reg, uint8_t value) {
  reg &= 15;
  regs_[reg] = value;
  switch (reg) {
    case 0x00:  // control 1: START, REC, MEMDATA, REPEAT, SP-OFF, RESET
      if (value & 0x01) {
        playing_ = false;
      } else if ((value & 0xA0) == 0xA0) {
        Start();
      } else if (!(value & 0x80)) {
        playing_ = false;
      }
      // Either memory mode bit rewinds the CPU address, so a transfer begins at the start
      // register.
      if (value & 0x60) memoryAccess_ = StartByte();
      break;
    case 0x01:
    case 0x0B: {
      const bool left = (regs_[1] & 0x80) != 0, right = (regs_[1] & 0x40) != 0;
      gainLeft_ = left ? regs_[11] : 0;
      gainRight_ = right ? regs_[11] : 0;
      break;
    }
    case 0x02:
    case 0x03: memoryAccess_ = StartByte(); break;
    case 0x08:  // data written in memory-write mode
      if ((regs_[0] & 0x60) == 0x60) {
        const uint32_t stop = StopByte();
        if (memoryAccess_ <= stop && memoryAccess_ < kMemoryBytes) memory_[memoryAccess_++] = value;
        return memoryAccess_ > stop ? kBufferReady | kEndOfSample : kBufferReady;
      }
      break;
    case 0x09:
    case 0x0A: resampler_.SetStep(static_cast<uint64_t>(regs_[9] | regs_[10] << 8) << 16); break;
    default: break;
  }
  return 0;
}

uint8_t AdpcmB::ReadData(uint8_t* events) {
  *events = kBufferReady;
  if ((regs_[0] & 0x60) != 0x20 || memoryAccess_ >= kMemoryBytes) return 0;
  const uint8_t value = memory_[memoryAccess_++];
  if (memoryAccess_ > StopByte()) *events |= kEndOfSample;
  return value;
}

void AdpcmB::Start() {
  playing_ = true;
  decoder_.Reset();
  nibble_ = StartByte() * 2;
  const int32_t first = NextSample();
  resampler_.Start(0, first);
}

int32_t AdpcmB::NextSample() {
  if (!playing_) return 0;
  const uint32_t byte = nibble_ >> 1;
  // The stop byte itself is played: with stop registers 0, StopByte is 31, nibbles 62 and 63 still
  // decode, and nibble 64 ends the sample.
  if (byte > StopByte()) {
    ended_ = true;
    if (!(regs_[0] & 0x10)) {
      playing_ = false;
      return 0;
    }
    // Repeating needs a fresh decoder, because its state follows from the nibbles already decoded.
    decoder_.Reset();
    nibble_ = StartByte() * 2;
  } else if (byte > LimitByte()) {
    nibble_ = 0;  // the address wraps at the limit
  }
  // Addresses reach 2 MiB; the memory behind them is 256 KiB and repeats.
  const uint32_t index = nibble_++ & (2 * kMemoryBytes - 1);
  // Only the index is masked; nibble_ keeps the full address for the stop and limit comparisons.
  return decoder_.Decode(pcm::AdpcmNibble(memory_.data(), index));
}

uint8_t AdpcmB::Render(int32_t* mix, size_t frames) {
  ended_ = false;
  if (!playing_) return 0;
  const int32_t gl = gainLeft_, gr = gainRight_;
  // NextSample can clear playing_ inside Advance, which leaves the remaining frames of mix
  // untouched.
  for (size_t i = 0; i < frames && playing_; ++i) {
    const int32_t s = resampler_.Sample(interpolation_);
    mix[2 * i] += (s * gl) >> 8;
    mix[2 * i + 1] += (s * gr) >> 8;
    resampler_.Advance([this] { return NextSample(); });
  }
  return ended_ ? kEndOfSample : 0;
}

}  // namespace hibiki::chips::opna
