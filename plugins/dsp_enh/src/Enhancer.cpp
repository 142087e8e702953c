// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp_enh/Enhancer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define HIBIKI_ENHANCER_FTZ 1
#endif

namespace hibiki::enhancer {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFullScale = 32768.0f;
// Comb and all-pass lengths in seconds at any rate; the right channel's are a
// little longer so that the ambience is wide.
constexpr std::array<float, Enhancer::kCombs> kCombSeconds = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
constexpr std::array<float, Enhancer::kAllpasses> kAllpassSeconds = {0.0050f, 0.0017f};
constexpr float kRightSpread = 0.00052f;
// Below this a filter's memory is set to 0: no denormal numbers on silence even
// where the processor does not flush them.
constexpr float kTiny = 1e-12f;

// Turns on flush-to-zero and denormals-are-zero for the block, as the effect
// wants, and restores the caller's mode after it.
class DenormalGuard {
 public:
#ifdef HIBIKI_ENHANCER_FTZ
  DenormalGuard() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }
  ~DenormalGuard() { _mm_setcsr(saved_); }

 private:
  unsigned saved_;
#endif
};

float SoftClip(float x) { return x / (1.0f + std::fabs(x)); }

// Above the knee the level bends smoothly towards full scale instead of clipping.
float Saturate(float x) {
  constexpr float kKnee = 0.6f;
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float over = (a - kKnee) / (1.0f - kKnee);
  const float bent = kKnee + (1.0f - kKnee) * SoftClip(over);
  return std::copysign(bent, x);
}

float Flush(float v) { return std::fabs(v) < kTiny ? 0.0f : v; }

size_t Samples(float seconds, int32_t rate) {
  return std::max<size_t>(1, static_cast<size_t>(seconds * static_cast<float>(rate)));
}

// Coefficient of a one-pole follower reaching 63 % in the given time.
float Follower(float seconds, float rate) { return 1.0f - std::exp(-1.0f / (seconds * rate)); }

}  // namespace

Values DefaultValues() {
  Values v{};
  for (int32_t i = 0; i < kValueCount; ++i) v[i] = kStoredValues[i].defaultValue;
  return v;
}

Values ClampValues(Values values) {
  for (int32_t i = 0; i < kValueCount; ++i)
    values[i] = std::clamp(values[i], kStoredValues[i].minimum, kStoredValues[i].maximum);
  return values;
}

Biquad Biquad::LowPass(float hz, float rate) {
  const float w = 2.0f * kPi * std::min(hz, 0.45f * rate) / rate;
  const float alpha = std::sin(w) / (2.0f * 0.7071f);
  const float c = std::cos(w), a0 = 1.0f + alpha;
  Biquad q;
  q.b0 = (1.0f - c) / 2.0f / a0;
  q.b1 = (1.0f - c) / a0;
  q.b2 = q.b0;
  q.a1 = -2.0f * c / a0;
  q.a2 = (1.0f - alpha) / a0;
  return q;
}

Biquad Biquad::HighPass(float hz, float rate) {
  const float w = 2.0f * kPi * std::min(hz, 0.45f * rate) / rate;
  const float alpha = std::sin(w) / (2.0f * 0.7071f);
  const float c = std::cos(w), a0 = 1.0f + alpha;
  Biquad q;
  q.b0 = (1.0f + c) / 2.0f / a0;
  q.b1 = -(1.0f + c) / a0;
  q.b2 = q.b0;
  q.a1 = -2.0f * c / a0;
  q.a2 = (1.0f - alpha) / a0;
  return q;
}

float Comb::Run(float x) {
  const float out = line[at];
  store = Flush(out * (1.0f - damp) + store * damp);
  line[at] = Flush(x + store * feedback);
  if (++at >= length) at = 0;
  return out;
}

float Allpass::Run(float x) {
  const float delayed = line[at];
  const float in = x + delayed * gain;
  line[at] = Flush(in);
  if (++at >= length) at = 0;
  return delayed - in * gain;
}

Enhancer::Enhancer() : values_(DefaultValues()) {
  // Delay lines for the highest rate, so that no block allocates.
  for (int c = 0; c < 2; ++c) {
    const float spread = c == 0 ? 0.0f : kRightSpread;
    for (int i = 0; i < kCombs; ++i)
      channels_[c].combs[i].line.assign(Samples(kCombSeconds[i] + spread, kMaxRate) + 1, 0.0f);
    for (int i = 0; i < kAllpasses; ++i)
      channels_[c].allpasses[i].line.assign(Samples(kAllpassSeconds[i] + spread, kMaxRate) + 1,
                                            0.0f);
  }
}

void Enhancer::SetValues(const Values& values) {
  values_ = ClampValues(values);
  dirty_ = true;
}

void Enhancer::Clear() {
  for (auto& ch : channels_) {
    for (Biquad* q : {&ch.harmBassLow, &ch.harmBassDc, &ch.harmBassTop, &ch.drumLow, &ch.trebleHigh,
                      &ch.trebleClean})
      q->Clear();
    ch.fastEnv = ch.slowEnv = 0;
    for (auto& comb : ch.combs) {
      std::fill(comb.line.begin(), comb.line.end(), 0.0f);
      comb.store = 0;
      comb.at = 0;
    }
    for (auto& ap : ch.allpasses) {
      std::fill(ap.line.begin(), ap.line.end(), 0.0f);
      ap.at = 0;
    }
  }
}

void Enhancer::Configure(int32_t rate) {
  const float r = static_cast<float>(rate);
  const auto pct = [this](int32_t index) { return static_cast<float>(values_[index]) / 100.0f; };
  // Ranges: how far up the bass bands reach and how far down the treble band does.
  const float harmBassHz = 60.0f + 140.0f * pct(kHarmBassRange);
  const float drumHz = 50.0f + 150.0f * pct(kDrumBassRange);
  const float trebleHz = 10000.0f - 7000.0f * pct(kHarmTrebleRange);
  const float decay = 0.50f + 0.36f * pct(kAmbienceRange);

  dry_ = pct(kDrySignal);
  harmBass_ = 1.2f * pct(kHarmBass);
  drum_ = 1.0f * pct(kDrumBass);
  treble_ = 0.8f * pct(kHarmTreble);
  ambience_ = 0.5f * pct(kAmbience);
  volume_ = static_cast<float>(values_[kVolume]) / 40.0f;
  boosted_ = values_[kBoosted] != 0;
  fastAttack_ = Follower(0.001f, r);
  fastRelease_ = Follower(0.030f, r);
  slowAttack_ = Follower(0.060f, r);
  slowRelease_ = Follower(0.300f, r);

  for (int c = 0; c < 2; ++c) {
    Channel& ch = channels_[c];
    const auto keep = [](Biquad& q, const Biquad& fresh) {
      const float z1 = q.z1, z2 = q.z2;
      q = fresh;
      q.z1 = z1;
      q.z2 = z2;
    };
    keep(ch.harmBassLow, Biquad::LowPass(harmBassHz, r));
    keep(ch.harmBassDc, Biquad::HighPass(harmBassHz * 0.5f, r));
    keep(ch.harmBassTop, Biquad::LowPass(harmBassHz * 4.0f, r));
    keep(ch.drumLow, Biquad::LowPass(drumHz, r));
    keep(ch.trebleHigh, Biquad::HighPass(trebleHz, r));
    keep(ch.trebleClean, Biquad::HighPass(trebleHz, r));
    const float spread = c == 0 ? 0.0f : kRightSpread;
    for (int i = 0; i < kCombs; ++i) {
      Comb& comb = ch.combs[i];
      comb.length = std::min(comb.line.size(), Samples(kCombSeconds[i] + spread, rate));
      if (comb.at >= comb.length) comb.at = 0;
      comb.feedback = decay;
      comb.damp = 0.25f;
    }
    for (int i = 0; i < kAllpasses; ++i) {
      Allpass& ap = ch.allpasses[i];
      ap.length = std::min(ap.line.size(), Samples(kAllpassSeconds[i] + spread, rate));
      if (ap.at >= ap.length) ap.at = 0;
      ap.gain = 0.6f;
    }
  }
  rate_ = rate;
  dirty_ = false;
}

float Enhancer::Sample(Channel& ch, float x, float ambienceIn) {
  float y = x * dry_;

  // Harmonic bass: the low band driven into a curve makes its overtones, which
  // carry the bass on speakers that cannot play the fundamental.
  const float low = ch.harmBassLow.Run(x);
  const float bent = std::fabs(low) + SoftClip(3.0f * low) * 0.5f;
  y += ch.harmBassTop.Run(ch.harmBassDc.Run(bent)) * harmBass_;

  // Drum bass: the low band lifted while its level rises faster than its average,
  // that is on the attack of a kick.
  const float drum = ch.drumLow.Run(x);
  const float level = std::fabs(drum);
  ch.fastEnv += (level - ch.fastEnv) * (level > ch.fastEnv ? fastAttack_ : fastRelease_);
  ch.slowEnv += (level - ch.slowEnv) * (level > ch.slowEnv ? slowAttack_ : slowRelease_);
  ch.fastEnv = Flush(ch.fastEnv);
  ch.slowEnv = Flush(ch.slowEnv);
  const float punch = std::clamp((ch.fastEnv - ch.slowEnv) / (ch.slowEnv + 0.003f), 0.0f, 3.0f);
  y += drum * drum_ * (0.35f + punch);

  // Harmonic treble: overtones of the top band, the part below the band removed.
  const float high = ch.trebleHigh.Run(x);
  y += ch.trebleClean.Run(SoftClip(4.0f * high) * 0.25f) * treble_;

  // Ambience: parallel damped combs into two all-passes.
  float wet = 0;
  for (auto& comb : ch.combs) wet += comb.Run(ambienceIn);
  for (auto& ap : ch.allpasses) wet = ap.Run(wet);
  y += wet * ambience_;

  y *= volume_;
  return boosted_ ? Saturate(y) : y;
}

void Enhancer::Process(int16_t* samples, int32_t frames, int32_t rate) {
  if (samples == nullptr || frames <= 0) return;
  rate = std::clamp(rate, kMinRate, kMaxRate);
  DenormalGuard guard;
  if (dirty_ || rate != rate_) Configure(rate);
  constexpr float kIn = 1.0f / kFullScale;
  for (int32_t f = 0; f < frames; ++f) {
    int16_t* frame = samples + 2 * static_cast<size_t>(f);
    const float l = static_cast<float>(frame[0]) * kIn;
    const float r = static_cast<float>(frame[1]) * kIn;
    const float ambienceIn = (l + r) * 0.25f;
    const float outL = Sample(channels_[0], l, ambienceIn);
    const float outR = Sample(channels_[1], r, ambienceIn);
    for (int c = 0; c < 2; ++c) {
      const float v = (c == 0 ? outL : outR) * kFullScale;
      // A NaN compares false both ways and becomes 0.
      const float bounded =
          v >= -32768.0f ? (v <= 32767.0f ? v : 32767.0f) : (v < -32768.0f ? -32768.0f : 0.0f);
      frame[c] = static_cast<int16_t>(std::lrint(bounded));
    }
  }
  for (auto& ch : channels_)
    for (Biquad* q : {&ch.harmBassLow, &ch.harmBassDc, &ch.harmBassTop, &ch.drumLow, &ch.trebleHigh,
                      &ch.trebleClean}) {
      q->z1 = Flush(q->z1);
      q->z2 = Flush(q->z2);
    }
}

}  // namespace hibiki::enhancer
