// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrumSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hibiki::pdx {
namespace {

// A small deterministic noise source so every build makes the same kit.
class Noise {
 public:
  // A xorshift step: the state starts non-zero and the three shift-and-xor steps never turn a
  // non-zero state into zero, whereas a zero state would stay zero for good. The low 16 bits are
  // mapped to -1.0 up to just under 1.0.
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_ & 0xFFFF) / 32768.0 - 1.0;
  }

 private:
  uint32_t state_ = 0x12345678u;
};

std::vector<int16_t> ToSamples(const std::vector<double>& x, double peak = 1900.0) {
  // The tiny starting value keeps the division below defined for a silent or empty sound.
  double m = 1e-9;
  for (double v : x) m = std::max(m, std::abs(v));
  std::vector<int16_t> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) out[i] = static_cast<int16_t>(std::lround(x[i] / m * peak));
  return out;
}

std::vector<double> Tone(double seconds, double f0, double f1, double sweep, double decay,
                         double noiseMix, double noiseDecay, Noise& n) {
  const size_t count = static_cast<size_t>(seconds * kDrumRate);
  std::vector<double> x(count);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    const double f = f1 + (f0 - f1) * std::exp(-t / sweep);
    // Phase is summed step by step because the frequency changes with each sample; computing sin(2
    // * pi * f * t) directly would bend the pitch. For the kick, f has fallen from 150 to about
    // 85.5 Hz after 0.03 s.
    phase += 2 * std::numbers::pi * f / kDrumRate;
    x[i] = std::sin(phase) * std::exp(-t / decay) + noiseMix * n.Next() * std::exp(-t / noiseDecay);
  }
  return x;
}

// Noise through a one-pole high-pass: metallic hats and cymbals.
std::vector<double> Hiss(double seconds, double decay, double highpass, Noise& n) {
  const size_t count = static_cast<size_t>(seconds * kDrumRate);
  std::vector<double> x(count);
  double last = 0, y = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    const double v = n.Next();
    // Only changes in the input get through: with a constant input v - last is zero and y shrinks
    // by the factor highpass per sample.
    y = highpass * (y + v - last);
    last = v;
    x[i] = y * std::exp(-t / decay);
  }
  return x;
}

}  // namespace

std::vector<Drum> MakeDrumKit() {
  // One generator serves the whole kit and is advanced once per sample, so changing a length or
  // the order alters the noise of the sounds after it.
  Noise n;
  std::vector<Drum> kit;
  kit.push_back({"kick", ToSamples(Tone(0.35, 150, 48, 0.03, 0.12, 0.15, 0.01, n))});
  kit.push_back({"snare", ToSamples(Tone(0.25, 240, 180, 0.02, 0.06, 1.1, 0.09, n))});
  kit.push_back({"closed hi-hat", ToSamples(Hiss(0.08, 0.02, 0.8, n), 1400)});
  kit.push_back({"open hi-hat", ToSamples(Hiss(0.40, 0.15, 0.8, n), 1400)});
  kit.push_back({"low tom", ToSamples(Tone(0.40, 160, 95, 0.05, 0.16, 0.1, 0.02, n))});
  kit.push_back({"high tom", ToSamples(Tone(0.35, 240, 150, 0.04, 0.13, 0.1, 0.02, n))});
  {
    auto clap = Hiss(0.25, 0.07, 0.6, n);
    for (size_t i = 0; i < clap.size(); ++i) {  // three quick bursts
      const double t = static_cast<double>(i) / kDrumRate;
      // Within the first 30 ms, the last 4 ms of each 10 ms is cut to a fifth, which leaves gaps
      // between the bursts.
      if (t < 0.03 && std::fmod(t, 0.01) > 0.006) clap[i] *= 0.2;
    }
    kit.push_back({"clap", ToSamples(clap, 1600)});
  }
  kit.push_back({"crash", ToSamples(Hiss(1.2, 0.45, 0.9, n), 1300)});
  return kit;
}

}  // namespace hibiki::pdx
