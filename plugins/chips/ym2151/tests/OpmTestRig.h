// SPDX-License-Identifier: GPL-3.0-or-later
// A YM2151 with helpers for setting up single voices and measuring what it renders.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "fm/SignalMeasure.h"
#include "ym2151/Ym2151.h"

namespace hibiki::chips::testing {

// Register-order operator slots.
enum Slot { kM1 = 0, kM2 = 1, kC1 = 2, kC2 = 3 };
// Key-on register bit of each slot.
constexpr uint8_t kKeyBit[4] = {0x08, 0x20, 0x10, 0x40};

struct OperatorSetup {
  uint8_t dt1 = 0, mul = 1, tl = 0, ks = 0, ar = 31, am = 0, d1r = 0, dt2 = 0, d2r = 0, d1l = 0,
          rr = 15;
};

class OpmRig {
 public:
  Ym2151 chip;

  void Op(int ch, Slot slot, const OperatorSetup& s) {
    const uint8_t base = static_cast<uint8_t>(8 * slot + ch);
    chip.Write(0x40 + base, static_cast<uint8_t>((s.dt1 << 4) | s.mul));
    chip.Write(0x60 + base, s.tl);
    chip.Write(0x80 + base, static_cast<uint8_t>((s.ks << 6) | s.ar));
    chip.Write(0xA0 + base, static_cast<uint8_t>((s.am << 7) | s.d1r));
    chip.Write(0xC0 + base, static_cast<uint8_t>((s.dt2 << 6) | s.d2r));
    chip.Write(0xE0 + base, static_cast<uint8_t>((s.d1l << 4) | s.rr));
  }
  // RL bits: 0xC0 both, 0x40 left, 0x80 right.
  void Channel(int ch, int con, int fb = 0, uint8_t rl = 0xC0) {
    chip.Write(static_cast<uint8_t>(0x20 + ch), static_cast<uint8_t>(rl | (fb << 3) | con));
  }
  void Pitch(int ch, uint8_t kc, uint8_t kf6 = 0) {
    chip.Write(static_cast<uint8_t>(0x30 + ch), static_cast<uint8_t>(kf6 << 2));
    chip.Write(static_cast<uint8_t>(0x28 + ch), kc);
  }
  void KeyOn(int ch, uint8_t slotBits) { chip.Write(0x08, static_cast<uint8_t>(slotBits | ch)); }
  void KeyOff(int ch) { chip.Write(0x08, static_cast<uint8_t>(ch)); }

  // A single sine on `ch`: connection 7 with only M1 keyed.
  void Sine(int ch, uint8_t kc, uint8_t kf6 = 0, OperatorSetup s = {}) {
    Channel(ch, 7);
    Op(ch, kM1, s);
    Pitch(ch, kc, kf6);
    KeyOn(ch, kKeyBit[kM1]);
  }

  // Renders frames and returns one side (0 left, 1 right) as doubles.
  std::vector<double> Render(size_t frames, int side = 0) {
    std::vector<int16_t> buf(frames * 2);
    chip.Generate(buf.data(), frames);
    std::vector<double> out(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = buf[2 * i + static_cast<size_t>(side)];
    return out;
  }
};

// The chip's nominal pitch: key code 0x4A fraction 0 is 440 Hz at 3.579545 MHz.
inline double NominalHz(uint8_t kc, int kf6, double clock) {
  const int note = kc & 15;
  const int semitone = ((kc >> 4) & 7) * 12 + note - (note >> 2);
  return 440.0 * std::exp2((semitone + kf6 / 64.0 - 56.0) / 12.0) * clock / 3579545.0;
}

}  // namespace hibiki::chips::testing
