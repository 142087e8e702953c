// SPDX-License-Identifier: GPL-3.0-or-later
// Steps through a stream of source samples at a fixed ratio to the output
// rate, as every sample voice of the PC-98 chips and add-ons does. The
// caller supplies the source one sample at a time; the resampler keeps the
// two samples around the output time and interpolates between them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pcm/StereoMix.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hibiki::chips::pcm {

enum class Interpolation : uint8_t {
  Nearest,  // the source sample at or before the output time (what the hardware mixers do)
  Linear,   // a straight line between the two source samples around the output time
};

// Source samples per output sample as a 32.32 fixed-point step.
constexpr uint64_t StepFor(double sourceRateHz, double outputRateHz) {
  if (sourceRateHz <= 0 || outputRateHz <= 0) return 0;
  return static_cast<uint64_t>(sourceRateHz / outputRateHz * 4294967296.0 + 0.5);
}

class Resampler {
 public:
  void SetStep(uint64_t step) { step_ = step; }
  uint64_t Step() const { return step_; }

  // Starts a new source: `first` and `second` are its first two samples.
  void Start(int32_t first, int32_t second) {
    current_ = first;
    next_ = second;
    fraction_ = 0;
  }

  // The output sample at the present time.
  int32_t Sample(Interpolation mode) const {
    if (mode == Interpolation::Nearest) return current_;
    const int64_t delta = static_cast<int64_t>(next_) - current_;
    return current_ + static_cast<int32_t>((delta * static_cast<int64_t>(fraction_ >> 16)) >> 16);
  }

  // Sample() and Advance() for up to `frames` output samples with the state
  // kept in registers: `emit(i, sample)` takes output sample i, `pull()` as
  // for Advance, and `stop()`, asked after each Advance, ends the run early.
  // Returns the samples emitted.
  template <Interpolation Mode, class Emit, class Pull, class Stop>
  size_t Run(size_t frames, Emit&& emit, Pull&& pull, Stop&& stop) {
    int32_t current = current_, next = next_;
    uint32_t fraction = fraction_;
    const uint64_t step = step_;
    size_t i = 0;
    while (i < frames) {
      if constexpr (Mode == Interpolation::Nearest) {
        emit(i, current);
      } else {
        const int64_t delta = static_cast<int64_t>(next) - current;
        emit(i,
             current + static_cast<int32_t>((delta * static_cast<int64_t>(fraction >> 16)) >> 16));
      }
      ++i;
      uint64_t position = static_cast<uint64_t>(fraction) + step;
      fraction = static_cast<uint32_t>(position);
      for (position >>= 32; position > 0; --position) {
        current = next;
        next = pull();
      }
      if (stop()) break;
    }
    current_ = current;
    next_ = next;
    fraction_ = fraction;
    return i;
  }

  // Source samples RenderOver reads in one call at most.
  static constexpr size_t kWindowSamples = 256;

  // Run() over a source held in memory, for the stretch where nothing but
  // plain reads happens: the next samples to pull are `data[next..end)`.
  // Writes output samples to `out` until `frames` or until the next one would
  // pull past them (or past kWindowSamples); returns how many and adds the
  // samples pulled to `*pulled`. Output i reads the pair at position
  // fraction + i · step, which takes no branch per sample. Returns 0 (and
  // does nothing) while the current pair does not fit 16 bits.
  template <Interpolation Mode>
  size_t RenderOver(const int16_t* data, size_t next, size_t end, size_t frames, int32_t* out,
                    size_t* pulled) {
    if (!Fits16(current_) || !Fits16(next_)) return 0;
    const int16_t* source = data + next;
    size_t available = end - next;
    const uint32_t fraction = fraction_;
    const uint64_t step = step_;
    available = std::min(available, kWindowSamples);
    // After k outputs, (fraction + k · step) >> 32 samples have been pulled.
    size_t n = frames;
    if (step > 0) {
      const uint64_t room = (static_cast<uint64_t>(available) + 1) << 32;
      n = static_cast<size_t>(std::min<uint64_t>(n, (room - fraction - 1) / step));
    }
    const uint64_t last = fraction + n * step;
    const auto used = static_cast<size_t>(last >> 32);
    // window[k]: the current sample, the next one, then source[k - 2]; the
    // data itself where the current pair are the two samples before `next`.
    int16_t copy[kWindowSamples + 2];
    const int16_t* window = copy;
    if (next >= 2 && data[next - 2] == current_ && data[next - 1] == next_) {
      window = data + next - 2;
    } else {
      copy[0] = static_cast<int16_t>(current_);
      copy[1] = static_cast<int16_t>(next_);
      std::copy_n(source, used, copy + 2);
    }
    uint64_t position = fraction;
    size_t i = 0;
#if defined(__SSE2__)
    if constexpr (Mode == Interpolation::Linear)
      i = InterpolateFour(window, position, step, n, out);
    position += i * step;
#endif
    for (; i < n; ++i, position += step) {
      const auto at = static_cast<size_t>(position >> 32);
      const int32_t current = window[at];
      if constexpr (Mode == Interpolation::Nearest) {
        out[i] = current;
      } else {
        const int64_t delta = static_cast<int64_t>(window[at + 1]) - current;
        const auto weight = static_cast<int64_t>(static_cast<uint32_t>(position) >> 16);
        out[i] = current + static_cast<int32_t>((delta * weight) >> 16);
      }
    }
    current_ = window[used];
    next_ = window[used + 1];
    fraction_ = static_cast<uint32_t>(last);
    *pulled += used;
    return n;
  }

  // Moves on by one output sample. `pull()` is called once for every source
  // sample passed and returns the sample after the current pair.
  template <class Pull>
  void Advance(Pull&& pull) {
    uint64_t position = static_cast<uint64_t>(fraction_) + step_;
    fraction_ = static_cast<uint32_t>(position);
    for (position >>= 32; position > 0; --position) {
      current_ = next_;
      next_ = pull();
    }
  }

 private:
  static bool Fits16(int32_t v) { return v >= -32768 && v <= 32767; }

#if defined(__SSE2__)
  // The linear outputs of RenderOver four at a time, as many as whole groups
  // of four allow; returns how many. With a = window[at], b = window[at + 1]
  // and the weight w = 2w' + w0 (16 bits), a + ((b - a) · w >> 16) is
  // a + ((b - a) · w' + ((b - a) · w0 >> 1)) >> 15, whose products come from
  // 16-bit multiply-adds and whose sum stays within 32 bits.
  static size_t InterpolateFour(const int16_t* window, uint64_t position, uint64_t step, size_t n,
                                int32_t* out) {
    const auto stepLow = static_cast<uint32_t>(step);
    __m128i fraction = sse2::FourFractions(position, step);
    const __m128i fractionStep = _mm_set1_epi32(static_cast<int32_t>(4 * stepLow));
    const __m128i low16 = _mm_set1_epi32(0xFFFF), one = _mm_set1_epi32(1);
    // Lanes of (-x, x) as 16-bit pairs, for x in 0..32767.
    auto pairWeights = [&](__m128i x) {
      return _mm_or_si128(_mm_and_si128(_mm_sub_epi32(_mm_setzero_si128(), x), low16),
                          _mm_slli_epi32(x, 16));
    };
    auto pairAt = [&](uint64_t p) {
      int32_t
          pair;  // window[at] in the low half, window[at + 1] in the high half (little-endian x86)
      std::memcpy(&pair, window + (p >> 32), sizeof pair);
      return _mm_cvtsi32_si128(pair);
    };
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      const __m128i pairs = _mm_unpacklo_epi64(
          _mm_unpacklo_epi32(pairAt(position), pairAt(position + step)),
          _mm_unpacklo_epi32(pairAt(position + 2 * step), pairAt(position + 3 * step)));
      position += 4 * step;
      const __m128i weight = _mm_srli_epi32(fraction, 16);
      fraction = _mm_add_epi32(fraction, fractionStep);
      const __m128i half = _mm_madd_epi16(pairs, pairWeights(_mm_srli_epi32(weight, 1)));
      const __m128i odd = _mm_madd_epi16(pairs, pairWeights(_mm_and_si128(weight, one)));
      const __m128i delta = _mm_srai_epi32(_mm_add_epi32(half, _mm_srai_epi32(odd, 1)), 15);
      const __m128i current = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi32(current, delta));
    }
    return i;
  }
#endif

  int32_t current_ = 0, next_ = 0;
  uint32_t fraction_ = 0;  // position between current_ and next_, 32 fraction bits
  uint64_t step_ = 0;
};

}  // namespace hibiki::chips::pcm
