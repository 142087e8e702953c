// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdx/OutputMix.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) && !defined(HIBIKI_MDX_SCALAR)
#include <emmintrin.h>
#define HIBIKI_MDX_SSE2 1
#endif

namespace hibiki::mdx {

// std::clamp(std::lround(s), -32768, 32767) without the library call: the
// truncation and the fraction it leaves are exact, halves round away from zero.
int16_t RoundToSample(double s) {
  s = std::clamp(s, -40000.0, 40000.0);
  auto whole = static_cast<int32_t>(s);
  const double fraction = s - whole;
  if (fraction >= 0.5)
    ++whole;
  else if (fraction <= -0.5)
    --whole;
  return static_cast<int16_t>(std::clamp(whole, -32768, 32767));
}

void MixFrames(const int16_t* fm, const int32_t* pcm, size_t frames, double pcmGain, double gain,
               int16_t* out) {
#ifdef HIBIKI_MDX_SSE2
  // Both channels of a frame side by side: the same double operations in the
  // same order as MixSample, the rounding as compares and mask arithmetic.
  const __m128d pcmScale = _mm_set1_pd(pcmGain), scale = _mm_set1_pd(gain);
  const __m128d lo = _mm_set1_pd(-40000.0), hi = _mm_set1_pd(40000.0);
  const __m128d half = _mm_set1_pd(0.5), minusHalf = _mm_set1_pd(-0.5);
  for (size_t i = 0; i < frames; ++i) {
    int32_t fmPair;
    std::memcpy(&fmPair, fm + 2 * i, sizeof fmPair);
    const __m128i fm16 = _mm_cvtsi32_si128(fmPair);
    const __m128i fm32 = _mm_srai_epi32(_mm_unpacklo_epi16(fm16, fm16), 16);
    const __m128i pcm32 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pcm + 2 * i));
    __m128d s = _mm_add_pd(_mm_cvtepi32_pd(fm32), _mm_mul_pd(_mm_cvtepi32_pd(pcm32), pcmScale));
    s = _mm_mul_pd(s, scale);
    s = _mm_min_pd(_mm_max_pd(s, lo), hi);
    __m128i whole = _mm_cvttpd_epi32(s);
    const __m128d fraction = _mm_sub_pd(s, _mm_cvtepi32_pd(whole));
    // 64-bit compare masks moved to the two low 32-bit lanes; -1 is one step.
    const __m128i up =
        _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpge_pd(fraction, half)), _MM_SHUFFLE(3, 3, 2, 0));
    const __m128i down = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmple_pd(fraction, minusHalf)),
                                           _MM_SHUFFLE(3, 3, 2, 0));
    whole = _mm_add_epi32(_mm_sub_epi32(whole, up), down);
    const int32_t pair = _mm_cvtsi128_si32(_mm_packs_epi32(whole, whole));
    std::memcpy(out + 2 * i, &pair, sizeof pair);
  }
#else
  for (size_t i = 0; i < 2 * frames; ++i) out[i] = MixSample(fm[i], pcm[i], pcmGain, gain);
#endif
}

}  // namespace hibiki::mdx
