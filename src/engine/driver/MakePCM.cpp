// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/driver/MakePCM.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/driver/SndDrv.h"
#include "engine/driver/SndDrvState.h"

namespace hibiki {
namespace {

// The interpolations run in 32-bit floats, the same operations in the same
// order on the vector path and on the scalar one, so both give the same bits.
// With t in [0, 1) and weights that are non-negative and sum to 1 (linear) or
// 6 (spline), every result stays inside the 16-bit range before truncation.
// Each is formed as the frame at the position plus the weighted differences of
// the others from it (exact in a float), so a steady level comes out as it went
// in and the rounding error scales with the signal's change, not its level.

inline int16_t ClampSample(float v) {
  return static_cast<int16_t>(std::clamp<int32_t>(static_cast<int32_t>(v), -32768, 32767));
}

// The weights of the frames before, after and two after the position (the
// frame at it weighs 6 minus their sum).
struct SplineWeights {
  float w0, w2, w3;
};

inline SplineWeights WeightsAt(float t) {
  const float u = 1.0f - t;
  const float t2 = t * t;
  const float t3 = t2 * t;
  return {u * u * u, 3.0f * ((t2 - t3) + t) + 1.0f, t3};
}

// f points at source frame k (interleaved); the frame before it is f - 2.
inline void LinearFrame(const int16_t* f, float t, int16_t* out) {
  for (int c = 0; c < 2; ++c) {
    out[c] = ClampSample(static_cast<float>(f[c]) + t * static_cast<float>(f[c + 2] - f[c]));
  }
}

inline void SplineFrame(const int16_t* f, float t, int16_t* out) {
  const SplineWeights w = WeightsAt(t);
  for (int c = 0; c < 2; ++c) {
    const float a = static_cast<float>(f[c - 2] - f[c]) * w.w0 +
                    static_cast<float>(f[c + 2] - f[c]) * w.w2 +
                    static_cast<float>(f[c + 4] - f[c]) * w.w3;
    out[c] = ClampSample(static_cast<float>(f[c]) + a / 6.0f);
  }
}

#if defined(__SSE2__)
// Two output frames in one vector, laid out as left and right of the first,
// then of the second.

// Frames 0 and 1 of the 16-bit stereo pairs lo (first output) and hi (second
// output) as 32-bit lanes: first = frame 0 of both, second = frame 1 of both.
inline void Widen(__m128i lo, __m128i hi, __m128& frame0, __m128& frame1) {
  const __m128i both = _mm_shuffle_epi32(_mm_unpacklo_epi64(lo, hi), _MM_SHUFFLE(3, 1, 2, 0));
  frame0 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(both, both), 16));
  frame1 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(both, both), 16));
}

// t of the first output in lanes 0 and 1, of the second in lanes 2 and 3.
inline __m128 PairT(int32_t r0, int32_t r1, __m128 scale) {
  const __m128i r = _mm_unpacklo_epi64(_mm_set1_epi32(r0), _mm_set1_epi32(r1));
  return _mm_mul_ps(_mm_cvtepi32_ps(r), scale);
}

inline __m128i LinearPair(const int16_t* f0, const int16_t* f1, __m128 t) {
  __m128 a, b;
  Widen(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(f0)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(f1)), a, b);
  return _mm_cvttps_epi32(_mm_add_ps(a, _mm_mul_ps(t, _mm_sub_ps(b, a))));
}

inline __m128i SplinePair(const int16_t* f0, const int16_t* f1, __m128 t) {
  const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f0 - 2));
  const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f1 - 2));
  __m128 s0, s1, s2, s3;
  Widen(x0, x1, s0, s1);
  Widen(_mm_unpackhi_epi64(x0, x0), _mm_unpackhi_epi64(x1, x1), s2, s3);
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 three = _mm_set1_ps(3.0f);
  const __m128 u = _mm_sub_ps(one, t);
  const __m128 t2 = _mm_mul_ps(t, t);
  const __m128 t3 = _mm_mul_ps(t2, t);
  const __m128 w0 = _mm_mul_ps(_mm_mul_ps(u, u), u);
  const __m128 w2 = _mm_add_ps(_mm_mul_ps(three, _mm_add_ps(_mm_sub_ps(t2, t3), t)), one);
  __m128 a = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(s0, s1), w0), _mm_mul_ps(_mm_sub_ps(s2, s1), w2));
  a = _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(s3, s1), t3));
  return _mm_cvttps_epi32(_mm_add_ps(s1, _mm_div_ps(a, _mm_set1_ps(6.0f))));
}
#endif

// Frames beyond the read position that the spline reads.
constexpr int64_t kLookAhead = 2;

}  // namespace

void TPCMGenerator::Reset() {
  window.clear();
  windowStart = -1;
  window.assign(2, 0);  // the silent frame before the song
  rendered = 0;
  index = 0;
  remainder = 0;
  outputRate = 0;
}

int64_t TPCMGenerator::FramesNeeded(uint32_t frameCount, int32_t nativeRate, int32_t rate) {
  if (outputRate != 0 && rate != outputRate) {
    // A new output rate keeps the position; only the unit of its fraction changes.
    remainder = remainder * rate / outputRate;
  }
  outputRate = rate;
  if (frameCount == 0) return 0;
  const int64_t last =
      index + (remainder + static_cast<int64_t>(frameCount - 1) * nativeRate) / rate;
  return std::max<int64_t>(0, last + kLookAhead + 1 - rendered);
}

int16_t* TPCMGenerator::AppendSpace(int64_t count) {
  const size_t old = window.size();
  window.resize(old + 2 * static_cast<size_t>(count));
  rendered += count;
  return window.data() + old;
}

namespace {

// The read position while a call converts: the offset of source frame index in
// the window (in samples) and the remainder in units of 1/rate.
struct Cursor {
  const int16_t* window;
  int64_t offset;
  int64_t remainder;
  int64_t step;           // whole frames per output frame, times two samples
  int64_t stepRemainder;  // and the fraction, in units of 1/rate
  int64_t rate;

  void Advance() {
    remainder += stepRemainder;
    const int64_t carry = remainder >= rate ? 1 : 0;
    remainder -= carry * rate;
    offset += step + 2 * carry;
  }
  const int16_t* Frame() const { return window + offset; }
};

// Writes frames outputs of one conversion mode from the cursor on.
template <int kMode>
void ConvertFrames(Cursor& at, int16_t* destination, uint32_t frames) {
  const float scale = 1.0f / static_cast<float>(at.rate);
  uint32_t i = 0;
#if defined(__SSE2__)
  if constexpr (kMode == static_cast<int>(SrcMode::Linear) ||
                kMode == static_cast<int>(SrcMode::Spline)) {
    const __m128 scales = _mm_set1_ps(scale);
    const auto pair = [&]() {
      const int16_t* f0 = at.Frame();
      const auto r0 = static_cast<int32_t>(at.remainder);
      at.Advance();
      const int16_t* f1 = at.Frame();
      const auto r1 = static_cast<int32_t>(at.remainder);
      at.Advance();
      const __m128 t = PairT(r0, r1, scales);
      if constexpr (kMode == static_cast<int>(SrcMode::Linear)) {
        return LinearPair(f0, f1, t);
      } else {
        return SplinePair(f0, f1, t);
      }
    };
    for (; i + 4 <= frames; i += 4) {
      const __m128i first = pair();
      const __m128i second = pair();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 2 * static_cast<size_t>(i)),
                       _mm_packs_epi32(first, second));
    }
  }
#endif
  for (; i < frames; ++i) {
    int16_t* out = destination + 2 * static_cast<size_t>(i);
    if constexpr (kMode == static_cast<int>(SrcMode::Nearest)) {
      out[0] = at.Frame()[0];
      out[1] = at.Frame()[1];
    } else if constexpr (kMode == static_cast<int>(SrcMode::Linear)) {
      LinearFrame(at.Frame(), static_cast<float>(at.remainder) * scale, out);
    } else if constexpr (kMode == static_cast<int>(SrcMode::Spline)) {
      SplineFrame(at.Frame(), static_cast<float>(at.remainder) * scale, out);
    }
    at.Advance();
  }
}

}  // namespace

void TPCMGenerator::Convert(int32_t mode, int32_t nativeRate, int16_t* destination,
                            uint32_t frameCount) {
  Cursor at{window.data(),
            2 * (index - windowStart),
            remainder,
            2 * (nativeRate / outputRate),
            nativeRate % outputRate,
            outputRate};
  // At equal rates every mode is the source itself.
  const int effective = nativeRate == outputRate && mode >= 0 && mode <= 2 ? 0 : mode;
  if (effective == static_cast<int>(SrcMode::Nearest) && at.step == 2 && at.stepRemainder == 0) {
    // One source frame per output frame: the frames are copied as they stand.
    std::memcpy(destination, at.Frame(), static_cast<size_t>(frameCount) * 4);
    at.offset += 2 * static_cast<int64_t>(frameCount);
    frameCount = 0;  // nothing left for the loops below
  }
  switch (effective) {
    case static_cast<int>(SrcMode::Nearest): ConvertFrames<0>(at, destination, frameCount); break;
    case static_cast<int>(SrcMode::Linear): ConvertFrames<1>(at, destination, frameCount); break;
    case static_cast<int>(SrcMode::Spline): ConvertFrames<2>(at, destination, frameCount); break;
    default:  // writes nothing, but the stream goes on
      ConvertFrames<-1>(at, destination, frameCount);
      break;
  }
  index = windowStart + at.offset / 2;
  remainder = at.remainder;
  // Keep the frame before the read position (the spline's first tap) and on.
  // When one output frame steps over more source frames than a call's
  // look-ahead, the position may already lie beyond the frames rendered: then
  // the whole window goes, and the next call renders up to the position.
  const int64_t keepFrom = std::min(index - 1, rendered);
  if (keepFrom > windowStart) {
    window.erase(window.begin(), window.begin() + 2 * (keepFrom - windowStart));
    windowStart = keepFrom;
  }
}

void sdMakePCM(int16_t* destination, uint32_t frames, int32_t outputRate) {
  if (frames == 0) return;
  auto& state = detail::State();
  const DriverMode mode = state.mode;
  const int32_t nativeRate = NativeRate(mode);
  if (outputRate <= 0 || nativeRate == 0) {
    std::memset(destination, 0, static_cast<size_t>(frames) * 4);
    return;
  }
  TPCMGenerator& gen = state.generator;
  const int64_t n = gen.FramesNeeded(frames, nativeRate, outputRate);
  if (n > 0) detail::RenderNative(mode, gen.AppendSpace(n), n, detail::GeneratorVolume());
  gen.Convert(state.engineSettings.srcMode, nativeRate, destination, frames);
}

}  // namespace hibiki
