// SPDX-License-Identifier: GPL-3.0-or-later
// Adds a run of mono samples to an interleaved stereo mix at one gain per
// side, as every sample voice does once it has its samples:
// stereo[2i] += (mono[i] · left) >> Shift, stereo[2i + 1] += (mono[i] · right) >> Shift.
// With SSE2 (every x86-64) four samples go at a time; elsewhere one. The
// SSE2 helpers here serve the other four-at-a-time sample loops too.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hibiki::chips::pcm {

#if defined(__SSE2__)
namespace sse2 {

// The low 32 bits of each lane's product with `gain` (the same bits as a signed 32-bit multiply).
inline __m128i MultiplyLow(__m128i values, __m128i gain) {
  const __m128i even = _mm_mul_epu32(values, gain);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(values, 32), gain);
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// The fractions (low 32 bits) of the 32.32 positions position + k · step for
// k = 0..3, one per lane, as the four-at-a-time resampling loops start them.
inline __m128i FourFractions(uint64_t position, uint64_t step) {
  const auto at = static_cast<uint32_t>(position), stepLow = static_cast<uint32_t>(step);
  return _mm_setr_epi32(static_cast<int32_t>(at), static_cast<int32_t>(at + stepLow),
                        static_cast<int32_t>(at + 2 * stepLow),
                        static_cast<int32_t>(at + 3 * stepLow));
}

}  // namespace sse2
#endif

template <int Shift>
inline void AddToStereo(const int32_t* mono, size_t frames, int32_t left, int32_t right,
                        int32_t* stereo) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i gainLeft = _mm_set1_epi32(left), gainRight = _mm_set1_epi32(right);
  for (; i + 4 <= frames; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mono + i));
    const __m128i l = _mm_srai_epi32(sse2::MultiplyLow(v, gainLeft), Shift);
    const __m128i r = _mm_srai_epi32(sse2::MultiplyLow(v, gainRight), Shift);
    __m128i* out = reinterpret_cast<__m128i*>(stereo + 2 * i);
    _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), _mm_unpacklo_epi32(l, r)));
    _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1), _mm_unpackhi_epi32(l, r)));
  }
#endif
  for (; i < frames; ++i) {
    stereo[2 * i] += (mono[i] * left) >> Shift;
    stereo[2 * i + 1] += (mono[i] * right) >> Shift;
  }
}

}  // namespace hibiki::chips::pcm
