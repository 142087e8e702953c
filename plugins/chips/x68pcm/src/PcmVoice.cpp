// SPDX-License-Identifier: GPL-3.0-or-later
#include "x68pcm/PcmVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pcm/StereoMix.h"
#include "x68pcm/Msm6258.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hibiki::chips {
namespace {

// Source rates: the MSM6258 runs from 8 MHz or 4 MHz divided by 1024, 768 or 512.
constexpr std::array<double, PcmVoice::kRateIndexes> kRateHz = {
    4000000.0 / 1024, 4000000.0 / 768, 8000000.0 / 1024, 8000000.0 / 768,
    8000000.0 / 512,  16000.0,         22050.0};

// PCM8's sixteen volume levels as its fine volume values (0x80 = unity, 0.828 dB a step).
constexpr std::array<int, PcmVoice::kVolumeLevels> kFineVolume = {
    0x6B, 0x6F, 0x71, 0x74, 0x76, 0x79, 0x7B, 0x7D, 0x80, 0x82, 0x84, 0x87, 0x8A, 0x8C, 0x8F, 0x91};

int32_t VolumeGain(int volume) {
  static const std::array<int32_t, PcmVoice::kVolumeLevels> gains = [] {
    std::array<int32_t, PcmVoice::kVolumeLevels> g{};
    for (size_t i = 0; i < g.size(); ++i)
      g[i] = static_cast<int32_t>(
          std::lround(4096.0 * std::pow(10.0, (kFineVolume[i] - 0x80) * 0.828 / 20.0)));
    return g;
  }();
  return gains[static_cast<size_t>(std::clamp(volume, 0, PcmVoice::kVolumeLevels - 1))];
}

// One MSM6258 decoding step: the signed predictor change and the next step index.
struct AdpcmStep {
  int16_t difference;
  uint8_t nextIndex;
};
using AdpcmStepTable = std::array<std::array<AdpcmStep, 16>, 49>;

// Msm6258::DecodeNibble's steps for every step index and nibble.
const AdpcmStepTable& AdpcmSteps() {
  static const AdpcmStepTable table = [] {
    AdpcmStepTable t{};
    for (int index = 0; index < 49; ++index)
      for (int nibble = 0; nibble < 16; ++nibble) {
        const auto magnitude = static_cast<size_t>(nibble & 7);
        const int32_t difference = Msm6258::kDifference[static_cast<size_t>(index)][magnitude];
        const int32_t next = std::clamp(index + Msm6258::kIndexAdjust[magnitude], 0, 48);
        t[static_cast<size_t>(index)][static_cast<size_t>(nibble)] = {
            static_cast<int16_t>(nibble & 8 ? -difference : difference),
            static_cast<uint8_t>(next)};
      }
    return t;
  }();
  return table;
}

// Two decoding steps, a whole byte (low nibble first): each predictor change
// and where the step index goes after both. The step index, the chain from
// byte to byte, then takes one table read per byte instead of two. The table
// is flat, 256 bytes a step index, and each entry names the start of its next
// row, so that the chain is an add and a read.
struct AdpcmByteStep {
  int16_t first, second;
  uint16_t nextRow;     // 256 · the step index after the byte
  uint16_t unused = 0;  // eight bytes an entry: the row and byte address it by a scaled index
};
constexpr size_t kByteStepRow = 256;
using AdpcmByteStepTable = std::array<AdpcmByteStep, 49 * kByteStepRow>;

const AdpcmByteStepTable& AdpcmByteSteps() {
  static const AdpcmByteStepTable table = [] {
    const AdpcmStepTable& steps = AdpcmSteps();
    AdpcmByteStepTable t{};
    for (size_t index = 0; index < 49; ++index)
      for (size_t byte = 0; byte < kByteStepRow; ++byte) {
        const AdpcmStep low = steps[index][byte & 15];
        const AdpcmStep high = steps[low.nextIndex][byte >> 4];
        t[index * kByteStepRow + byte] = {low.difference, high.difference,
                                          static_cast<uint16_t>(high.nextIndex * kByteStepRow)};
      }
    return t;
  }();
  return table;
}

// Samples are kept on a 16-bit scale; a full-scale sample at unity volume
// mixes at a quarter of that, the level of one full-scale OPM operator.
constexpr int kMixShift = 14;  // Q12 gain and the quarter level

// One resampled frame: the source sample at `pos` (32.32 fixed point from
// source[0]), interpolated by the fraction's bits in `slopeMask`, at `gain`.
inline int32_t FrameValue(const int32_t* source, uint64_t pos, uint32_t slopeMask, int32_t gain) {
  const size_t k = static_cast<size_t>(pos >> 32);
  const auto f = static_cast<uint32_t>(pos) & slopeMask;
  const int32_t a = source[k];
  const int32_t s = a + static_cast<int32_t>((static_cast<int64_t>(source[k + 1] - a) * f) >> 32);
  return (s * gain) >> kMixShift;
}

#if defined(__SSE2__)
// FrameValue for the four frames from `pos` on, in SSE2 lanes: the same
// integer arithmetic. `fractions` holds the four positions' low 32 bits.
// Source samples and what lies between two of them fit 16 bits, and gains
// stay below 2^15, so one 16 x 16-bit multiply-add gives the product.
inline __m128i FourFrameValues(const int32_t* source, uint64_t pos, uint64_t step,
                               __m128i fractions, __m128i slopeMask, __m128i gain) {
  // source[k] and source[k + 1] of each frame, one 64-bit load a frame.
  auto pair = [&](uint64_t p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + static_cast<size_t>(p >> 32)));
  };
  const __m128i p01 = _mm_unpacklo_epi32(pair(pos), pair(pos + step));
  const __m128i p23 = _mm_unpacklo_epi32(pair(pos + 2 * step), pair(pos + 3 * step));
  const __m128i a = _mm_unpacklo_epi64(p01, p23), b = _mm_unpackhi_epi64(p01, p23);
  const __m128i d = _mm_sub_epi32(b, a);
  const __m128i f = _mm_and_si128(fractions, slopeMask);
  // The top half of the 64-bit d · f: unsigned products, less f where d is
  // negative (taken as unsigned, d is 2^32 too large there).
  const __m128i even = _mm_srli_epi64(_mm_mul_epu32(d, f), 32);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(d, 32), _mm_srli_epi64(f, 32));
  const __m128i oddHigh = _mm_and_si128(odd, _mm_set_epi32(-1, 0, -1, 0));
  const __m128i high =
      _mm_sub_epi32(_mm_or_si128(even, oddHigh), _mm_and_si128(f, _mm_srai_epi32(d, 31)));
  return _mm_srai_epi32(_mm_madd_epi16(_mm_add_epi32(a, high), gain), kMixShift);
}
#endif

// Adds `frames` resampled frames from source (position pos, 32.32 fixed point
// from source[0]) into the stereo accumulator. Centre-panned voices, the
// common case, skip the channel masks.
template <bool kCentre>
void AddFrames(int32_t* acc, const int32_t* source, uint64_t pos, uint64_t step, size_t frames,
               uint32_t slopeMask, int32_t gain, int32_t leftMask, int32_t rightMask) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i slope = _mm_set1_epi32(static_cast<int32_t>(slopeMask)),
                gains = _mm_set1_epi32(gain);
  const __m128i left = _mm_set1_epi32(leftMask), right = _mm_set1_epi32(rightMask);
  __m128i fractions = pcm::sse2::FourFractions(pos, step);
  const __m128i fractionStep =
      _mm_set1_epi32(static_cast<int32_t>(4 * static_cast<uint32_t>(step)));
  for (; i + 4 <= frames; i += 4) {
    const __m128i v = FourFrameValues(source, pos, step, fractions, slope, gains);
    __m128i l = v, r = v;
    if constexpr (!kCentre) {
      l = _mm_and_si128(v, left);
      r = _mm_and_si128(v, right);
    }
    __m128i* out = reinterpret_cast<__m128i*>(acc + 2 * i);
    _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), _mm_unpacklo_epi32(l, r)));
    _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1), _mm_unpackhi_epi32(l, r)));
    pos += 4 * step;
    fractions = _mm_add_epi32(fractions, fractionStep);
  }
#endif
  for (; i < frames; ++i) {
    const int32_t v = FrameValue(source, pos, slopeMask, gain);
    if constexpr (kCentre) {
      acc[2 * i] += v;
      acc[2 * i + 1] += v;
    } else {
      acc[2 * i] += v & leftMask;
      acc[2 * i + 1] += v & rightMask;
    }
    pos += step;
  }
}

}  // namespace

double PcmVoice::SourceRateHz(PcmFormat fmt, int rateIndex) {
  const int last = fmt == PcmFormat::Adpcm ? Msm6258::kRateCount - 1 : kRateIndexes - 1;
  return kRateHz[static_cast<size_t>(std::clamp(rateIndex, 0, last))];
}

void PcmVoice::Start(const uint8_t* data, size_t bytes, PcmFormat fmt, int rateIndex, int volume,
                     int pan, uint32_t outputRate) {
  Stop();
  format_ = fmt;
  data_ = data;
  bytes_ = data ? bytes : 0;
  switch (fmt) {
    case PcmFormat::Adpcm: samples_ = bytes_ * 2; break;
    case PcmFormat::Pcm16: samples_ = bytes_ / 2; break;
    case PcmFormat::Pcm8: samples_ = bytes_; break;
  }
  SetVolume(volume);
  SetPan(pan);
  SetRate(rateIndex, outputRate);
  if (samples_ == 0) return;
  predictor_ = 0;
  stepIndex_ = 0;
  decoded_ = 0;
  position_ = 0;
  fraction_ = 0;
  int32_t first[2];
  const size_t n = std::min<size_t>(samples_, 2);
  Decode(first, n);
  current_ = first[0];
  next_ = n > 1 ? first[1] : first[0];
  playing_ = true;
}

void PcmVoice::Stop() {
  playing_ = false;
  data_ = nullptr;
  bytes_ = samples_ = decoded_ = position_ = 0;
}

void PcmVoice::SetVolume(int volume) { gain_ = VolumeGain(volume); }

void PcmVoice::SetPan(int pan) {
  left_ = (pan & 1) != 0;
  right_ = (pan & 2) != 0;
}

void PcmVoice::SetRate(int rateIndex, uint32_t outputRate) {
  const double rate = SourceRateHz(format_, rateIndex);
  // At most 4 source samples per output frame (an output rate of 5.5 kHz or more).
  const double ratio = std::min(rate / std::max<uint32_t>(outputRate, 1), 4.0);
  step_ = static_cast<uint64_t>(std::llround(ratio * 4294967296.0));
}

void PcmVoice::Decode(int32_t* out, size_t count) {
  const uint8_t* d = data_;
  size_t n = decoded_;
  switch (format_) {
    case PcmFormat::Adpcm: {
      // The decoder's steps folded into tables by step index and nibble, or
      // byte; the step index stays within 0..48 from the start of a note on.
      const auto& steps = AdpcmSteps();
      const auto& byteSteps = AdpcmByteSteps();
      int32_t predictor = predictor_;
      uint32_t index = static_cast<uint32_t>(stepIndex_);
      auto add = [&](int32_t difference) {
        predictor += difference;
        // Out of range seldom: a branch keeps the clip off the chain from sample to sample.
        if (static_cast<uint32_t>(predictor - Msm6258::kMinSample) >
            Msm6258::kMaxSample - Msm6258::kMinSample) [[unlikely]]
          predictor = predictor < 0 ? Msm6258::kMinSample : Msm6258::kMaxSample;
        // The chip's DAC takes the top 10 of the predictor's 12 bits.
        return (predictor >> 2) * 64;
      };
      auto next = [&](uint32_t nibble) {
        const AdpcmStep step = steps[index][nibble];
        index = step.nextIndex;
        return add(step.difference);
      };
      // Each byte holds two samples, the low nibble first: a whole byte a
      // round, after the high nibble of a byte begun in the last call.
      size_t i = 0;
      if ((n & 1) && count > 0) {
        out[i++] = next(d[n >> 1] >> 4u);
        ++n;
      }
      size_t row = index * kByteStepRow;
      for (; i + 2 <= count; i += 2, n += 2) {
        const AdpcmByteStep step = byteSteps[row + d[n >> 1]];
        row = step.nextRow;
        out[i] = add(step.first);
        out[i + 1] = add(step.second);
      }
      index = static_cast<uint32_t>(row / kByteStepRow);
      if (i < count) {
        out[i] = next(d[n >> 1] & 15u);
        ++n;
      }
      predictor_ = predictor;
      stepIndex_ = static_cast<int32_t>(index);
      break;
    }
    case PcmFormat::Pcm16:
      for (size_t i = 0; i < count; ++i, ++n)
        out[i] = static_cast<int16_t>(static_cast<uint16_t>((d[2 * n] << 8) | d[2 * n + 1]));
      break;
    case PcmFormat::Pcm8:
      for (size_t i = 0; i < count; ++i, ++n) out[i] = static_cast<int8_t>(d[n]) * 256;
      break;
  }
  decoded_ = n;
}

void PcmVoice::Mix(int32_t* acc, size_t frames, int interpolation) {
  const int32_t gain = interpolation != 0 ? gain_ : 0;
  const int32_t leftMask = left_ ? -1 : 0, rightMask = right_ ? -1 : 0;
  // Nearest keeps the current sample: the same sum with the slope weighted 0.
  const uint32_t slopeMask = interpolation == 2 ? ~0u : 0u;
  int32_t source[kPassSamples];
  while (frames > 0 && playing_) {
    const size_t pass = std::min(frames, kPassFrames);
    const uint64_t end = fraction_ + step_ * pass;  // position after the pass, relative to current_
    const size_t used = static_cast<size_t>(end >> 32);
    // source[k] is source sample position_ + k; past the data it repeats the last one.
    source[0] = current_;
    source[1] = next_;
    const size_t available = samples_ - position_;  // at least 1 while playing
    const size_t fresh = std::min(used + 2, std::max<size_t>(available, 2)) - 2;
    Decode(source + 2, std::min(fresh, samples_ - decoded_));
    for (size_t k = std::max<size_t>(available, 2); k < used + 2; ++k) source[k] = source[k - 1];

    // Frames whose position is still inside the data.
    size_t playing = pass;
    bool ends = false;
    if (used >= available) {
      const uint64_t limit = (static_cast<uint64_t>(available) << 32) - fraction_;
      playing = static_cast<size_t>((limit + step_ - 1) / step_);
      ends = true;
    }
    if (left_ && right_)
      AddFrames<true>(acc, source, fraction_, step_, playing, slopeMask, gain, leftMask, rightMask);
    else
      AddFrames<false>(acc, source, fraction_, step_, playing, slopeMask, gain, leftMask,
                       rightMask);
    if (ends) {
      Stop();
      return;
    }
    current_ = source[used];
    next_ = source[used + 1];
    position_ += used;
    fraction_ = static_cast<uint32_t>(end);
    acc += 2 * pass;
    frames -= pass;
  }
}

}  // namespace hibiki::chips
