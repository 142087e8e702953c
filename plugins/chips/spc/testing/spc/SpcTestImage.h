// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds small SPC dump images for tests: a header without tag, a program at
// 0x0200, a sample directory at 0x0300 and BRR samples encoded from PCM.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace hibiki::spc::testing {

class SpcTestImage {
 public:
  static constexpr uint16_t kProgram = 0x0200;
  static constexpr uint16_t kDirectory = 0x0300;

  SpcTestImage() : data_(0x10200, 0) {
    std::memcpy(data_.data(), "SNES-SPC700 Sound File Data v0.30", 33);
    data_[0x21] = data_[0x22] = 26;
    data_[0x23] = 27;  // no tag
    data_[0x24] = 30;
    data_[0x25] = kProgram & 0xFF;
    data_[0x26] = kProgram >> 8;
    data_[0x2A] = 0x02;
    data_[0x2B] = 0xEF;
    ram()[0xF1] = 0x00;  // timers off, IPL ROM hidden
    dsp()[0x5D] = kDirectory >> 8;
    dsp()[0x6C] = 0x20;  // unmuted, echo writes off
    dsp()[0x0C] = dsp()[0x1C] = 0x40;
  }

  std::vector<uint8_t>& data() { return data_; }
  uint8_t* ram() { return data_.data() + 0x100; }
  uint8_t* dsp() { return data_.data() + 0x10100; }

  // Program code at 0x0200 (a jump-to-self is appended).
  void SetProgram(const std::vector<uint8_t>& code) {
    std::vector<uint8_t> all = code;
    all.push_back(0x2F);
    all.push_back(0xFE);
    std::copy(all.begin(), all.end(), ram() + kProgram);
  }

  // Code writing one DSP register: MOV $F2,#reg ; MOV $F3,#value.
  static std::vector<uint8_t> DspWrite(uint8_t reg, uint8_t value) {
    return {0x8F, reg, 0xF2, 0x8F, value, 0xF3};
  }
  // Code waiting for 1..255 counts of timer 0 (see EnableTimer0):
  // MOV Y,#n ; loop: MOV A,$FD ; BEQ loop ; DBNZ Y,loop
  static std::vector<uint8_t> WaitTimer0(int counts) {
    return {0x8D, static_cast<uint8_t>(counts), 0xE4, 0xFD, 0xF0, 0xFC, 0xFE, 0xFA};
  }
  void EnableTimer0(uint8_t divider) {
    ram()[0xFA] = divider;
    ram()[0xF1] = 0x01;
  }

  // A sample in the directory, encoded from PCM; loops from loopSample when >= 0.
  void AddSample(int srcn, uint16_t addr, const std::vector<int16_t>& pcm, int loopSample = -1) {
    const std::vector<uint8_t> brr = EncodeBrr(pcm, loopSample >= 0);
    std::copy(brr.begin(), brr.end(), ram() + addr);
    const uint16_t loop = static_cast<uint16_t>(addr + (loopSample < 0 ? 0 : loopSample / 16 * 9));
    uint8_t* entry = ram() + kDirectory + srcn * 4;
    entry[0] = addr & 0xFF;
    entry[1] = addr >> 8;
    entry[2] = loop & 0xFF;
    entry[3] = loop >> 8;
  }

  // One period-aligned sine: `periods` cycles in `samples` samples.
  static std::vector<int16_t> Sine(int samples, int periods, double amplitude) {
    std::vector<int16_t> pcm(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
      pcm[static_cast<size_t>(i)] =
          static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * periods * i / samples)));
    return pcm;
  }

  // Filter-0 BRR with the smallest shift per block. A looping sample ends with
  // its last block; otherwise a silent end block follows (an end block without
  // loop is never heard).
  static std::vector<uint8_t> EncodeBrr(const std::vector<int16_t>& pcm, bool loop) {
    const size_t blocks = (pcm.size() + 15) / 16;
    std::vector<uint8_t> out(blocks * 9, 0);
    if (!loop) {
      out.resize(out.size() + 9, 0);
      out[blocks * 9] = 0x01;
    }
    for (size_t b = 0; b < blocks; ++b) {
      int s[16];
      int peak = 0;
      for (size_t i = 0; i < 16; ++i) {
        const size_t idx = b * 16 + i;
        s[i] = idx < pcm.size() ? pcm[idx] / 2 : 0;
        peak = std::max(peak, std::abs(s[i]));
      }
      int shift = 1;
      while (shift < 12 && ((7 << shift) >> 1) < peak) ++shift;
      uint8_t* blk = &out[b * 9];
      blk[0] = static_cast<uint8_t>(shift << 4 | (b + 1 == blocks && loop ? 3 : 0));
      for (int i = 0; i < 16; i += 2) {
        auto nib = [&](int v) {
          const int q = static_cast<int>(std::lround(v * 2.0 / (1 << shift)));
          return std::clamp(q, -8, 7) & 15;
        };
        blk[1 + i / 2] = static_cast<uint8_t>(nib(s[i]) << 4 | nib(s[i + 1]));
      }
    }
    return out;
  }

 private:
  std::vector<uint8_t> data_;
};

}  // namespace hibiki::spc::testing
