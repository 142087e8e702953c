// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Enhancer effect: harmonic bass, drum bass, harmonic treble and ambience
// added to the dry signal, on 16-bit stereo in place, at any rate from 8000 to
// 176650 Hz. Every filter is recursive and looks at no future sample, so the
// effect adds no latency. Not thread-safe: one thread processes and sets values.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "abi/EnhancerSettings.h"

namespace hibiki::enhancer {

using Values = std::array<int32_t, kValueCount>;

// The defaults of the stored values.
Values DefaultValues();
// Each value brought into its range.
Values ClampValues(Values values);

// One second-order section (transposed direct form II).
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1 = 0, z2 = 0;
  float Run(float x) {
    const float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
  void Clear() { z1 = z2 = 0; }
  static Biquad LowPass(float hz, float rate);
  static Biquad HighPass(float hz, float rate);
};

// A feedback comb with a one-pole damping filter in the loop.
struct Comb {
  std::vector<float> line;
  size_t length = 1, at = 0;
  float feedback = 0, damp = 0, store = 0;
  float Run(float x);
};

struct Allpass {
  std::vector<float> line;
  size_t length = 1, at = 0;
  float gain = 0.5f;
  float Run(float x);
};

class Enhancer {
 public:
  static constexpr int32_t kMinRate = 8000;
  static constexpr int32_t kMaxRate = 176650;
  static constexpr int kCombs = 4;
  static constexpr int kAllpasses = 2;

  Enhancer();
  // Takes effect from the next block.
  void SetValues(const Values& values);
  const Values& CurrentValues() const { return values_; }
  // frames stereo frames of interleaved left and right samples; rate is clamped
  // into [kMinRate, kMaxRate].
  void Process(int16_t* samples, int32_t frames, int32_t rate);
  // Forgets every filter's memory (the ambience tail included).
  void Clear();

 private:
  struct Channel {
    Biquad harmBassLow, harmBassDc, harmBassTop;
    Biquad drumLow;
    Biquad trebleHigh, trebleClean;
    float fastEnv = 0, slowEnv = 0;
    std::array<Comb, kCombs> combs;
    std::array<Allpass, kAllpasses> allpasses;
  };
  void Configure(int32_t rate);
  float Sample(Channel& ch, float x, float ambienceIn);

  Values values_;
  int32_t rate_ = 0;
  bool dirty_ = true;
  std::array<Channel, 2> channels_;
  // Gains and envelope coefficients derived from the values and the rate.
  float dry_ = 1, harmBass_ = 0, drum_ = 0, treble_ = 0, ambience_ = 0, volume_ = 1;
  bool boosted_ = true;
  float fastAttack_ = 0, fastRelease_ = 0, slowAttack_ = 0, slowRelease_ = 0;
};

}  // namespace hibiki::enhancer
