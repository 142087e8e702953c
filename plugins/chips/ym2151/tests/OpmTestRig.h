// A YM2151 with helpers for setting up single voices and measuring what it renders.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "ym2151/Ym2151.h"

namespace hibiki::chips::testing {

// Register-order operator slots.
enum Slot { kM1 = 0, kM2 = 1, kC1 = 2, kC2 = 3 };
// Key-on register bit of each slot.
constexpr uint8_t kKeyBit[4] = {0x08, 0x20, 0x10, 0x40};

struct OperatorSetup {
  uint8_t dt1 = 0, mul = 1, tl = 0, ks = 0, ar = 31, am = 0, d1r = 0, dt2 = 0, d2r = 0, d1l = 0, rr = 15;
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

// Frequency in Hz from rising zero crossings, fitted by least squares over all crossings.
inline double MeasureFrequency(const std::vector<double>& x, double rate) {
  std::vector<double> t;
  for (size_t i = 1; i < x.size(); ++i)
    if (x[i - 1] < 0 && x[i] >= 0) t.push_back(static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
  if (t.size() < 2) return 0;
  const double n = static_cast<double>(t.size());
  double sk = 0, st = 0, skk = 0, skt = 0;
  for (size_t k = 0; k < t.size(); ++k) {
    const double kd = static_cast<double>(k);
    sk += kd;
    st += t[k];
    skk += kd * kd;
    skt += kd * t[k];
  }
  const double period = (n * skt - sk * st) / (n * skk - sk * sk);
  return rate / period;
}

inline double Cents(double measured, double expected) { return 1200.0 * std::log2(measured / expected); }

// Amplitude of the component at `hz` (single-bin DFT with a Hann window).
inline double Amplitude(const std::vector<double>& x, double hz, double rate) {
  std::complex<double> acc = 0;
  double wsum = 0;
  const double n = static_cast<double>(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
    acc += x[i] * w * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
    wsum += w;
  }
  return 2 * std::abs(acc) / wsum;
}

inline double Peak(const std::vector<double>& x, size_t from, size_t to) {
  double p = 0;
  for (size_t i = from; i < to && i < x.size(); ++i) p = std::max(p, std::abs(x[i]));
  return p;
}

inline double Rms(const std::vector<double>& x, size_t from = 0) {
  double s = 0;
  for (size_t i = from; i < x.size(); ++i) s += x[i] * x[i];
  return std::sqrt(s / static_cast<double>(x.size() - from));
}

inline double Db(double ratio) { return 20.0 * std::log10(ratio); }

// The chip's nominal pitch: key code 0x4A fraction 0 is 440 Hz at 3.579545 MHz.
inline double NominalHz(uint8_t kc, int kf6, double clock) {
  const int note = kc & 15;
  const int semitone = ((kc >> 4) & 7) * 12 + note - (note >> 2);
  return 440.0 * std::exp2((semitone + kf6 / 64.0 - 56.0) / 12.0) * clock / 3579545.0;
}

}  // namespace hibiki::chips::testing
