// SPDX-License-Identifier: GPL-3.0-or-later
// A YM2608 with helpers for setting up single FM voices and rendering one side.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "fm/SignalMeasure.h"
#include "ym2608/Ym2608.h"

namespace hibiki::chips::testing {

// Key register bits of S1..S4, and their register-order slot offsets (S1, S3, S2, S4).
constexpr uint8_t kS1 = 0x10, kS2 = 0x20, kS3 = 0x40, kS4 = 0x80;
enum OpnSlot { kSlotS1 = 0, kSlotS3 = 1, kSlotS2 = 2, kSlotS4 = 3 };

struct OpnOperator {
  uint8_t dt = 0, mul = 1, tl = 0, ks = 0, ar = 31, am = 0, dr = 0, sr = 0, sl = 0, rr = 15,
          ssgEg = 0;
};

class OpnaRig {
 public:
  Ym2608 chip;

  OpnaRig() { chip.Write(0x29, 0x80); }

  static uint16_t Base(int ch) { return static_cast<uint16_t>((ch >= 3 ? 0x100 : 0) + ch % 3); }

  void Op(int ch, OpnSlot slot, const OpnOperator& o) {
    const uint16_t r = static_cast<uint16_t>(Base(ch) + 4 * slot);
    chip.Write(0x30 + r, static_cast<uint8_t>((o.dt << 4) | o.mul));
    chip.Write(0x40 + r, o.tl);
    chip.Write(0x50 + r, static_cast<uint8_t>((o.ks << 6) | o.ar));
    chip.Write(0x60 + r, static_cast<uint8_t>((o.am << 7) | o.dr));
    chip.Write(0x70 + r, o.sr);
    chip.Write(0x80 + r, static_cast<uint8_t>((o.sl << 4) | o.rr));
    chip.Write(0x90 + r, o.ssgEg);
  }
  // Pan bits: 0xC0 both, 0x80 left, 0x40 right.
  void Channel(int ch, int algorithm, int fb = 0, uint8_t pan = 0xC0, uint8_t amsPms = 0) {
    chip.Write(static_cast<uint16_t>(0xB0 + Base(ch)), static_cast<uint8_t>((fb << 3) | algorithm));
    chip.Write(static_cast<uint16_t>(0xB4 + Base(ch)), static_cast<uint8_t>(pan | amsPms));
  }
  void Pitch(int ch, uint16_t fnum, int block) {
    chip.Write(static_cast<uint16_t>(0xA4 + Base(ch)),
               static_cast<uint8_t>((block << 3) | (fnum >> 8)));
    chip.Write(static_cast<uint16_t>(0xA0 + Base(ch)), static_cast<uint8_t>(fnum));
  }
  static uint8_t KeyCode(int ch) { return static_cast<uint8_t>(ch < 3 ? ch : ch + 1); }
  void KeyOn(int ch, uint8_t slots) { chip.Write(0x28, static_cast<uint8_t>(slots | KeyCode(ch))); }
  void KeyOff(int ch) { chip.Write(0x28, KeyCode(ch)); }

  // A single sine on `ch`: algorithm 7 with only S1 keyed.
  void Sine(int ch, uint16_t fnum, int block, OpnOperator o = {}, uint8_t pan = 0xC0) {
    Channel(ch, 7, 0, pan);
    Op(ch, kSlotS1, o);
    Pitch(ch, fnum, block);
    KeyOn(ch, kS1);
  }

  std::vector<double> Render(size_t frames, int side = 0) {
    std::vector<int16_t> buf(frames * 2);
    chip.Render(buf.data(), frames);
    std::vector<double> out(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = buf[2 * i + static_cast<size_t>(side)];
    return out;
  }
};

// The F-number formula: f = F · M · 2^(B-1) / (144 · 2^20).
inline double FnumHz(uint16_t fnum, int block, double clock = Ym2608::kPc98Clock) {
  return fnum * clock * std::exp2(block - 1) / (144.0 * 1048576.0);
}

}  // namespace hibiki::chips::testing
