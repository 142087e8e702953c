// SPDX-License-Identifier: GPL-3.0-or-later
// OKI MSM6258 4-bit ADPCM as used by the X68000: the decoder (step and index
// tables, 12-bit predictor) and the single hardware voice with its sample
// rates, pan and resampling to the mixing rate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "x68pcm/PcmVoice.h"

namespace hibiki::chips {

// Decoder state: 12-bit predictor and index into the step table.
struct AdpcmState {
  int32_t predictor = 0;  // -2048..2047
  int32_t stepIndex = 0;  // 0..48
};

class Msm6258 {
 public:
  static constexpr std::array<int16_t, 49> kStepTable = {
      16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,   45,   50,   55,   60,  66,  73,
      80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209,  230,  253,  279,  307, 337, 371,
      408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};
  static constexpr std::array<int8_t, 8> kIndexAdjust = {-1, -1, -1, -1, 2, 4, 6, 8};
  static constexpr int32_t kMinSample = -2048;
  static constexpr int32_t kMaxSample = 2047;
  static constexpr int kRateCount = 5;  // 3.9, 5.2, 7.8, 10.4, 15.6 kHz

  // Predictor change for each step and 3-bit magnitude m: step/8 plus step,
  // step/2 and step/4 for the bits of m, each term truncated as the chip does.
  static constexpr std::array<std::array<int16_t, 8>, 49> kDifference = [] {
    std::array<std::array<int16_t, 8>, 49> d{};
    for (size_t i = 0; i < 49; ++i)
      for (int m = 0; m < 8; ++m) {
        const int step = kStepTable[i];
        d[i][static_cast<size_t>(m)] =
            static_cast<int16_t>((step >> 3) + ((m & 4) ? step : 0) + ((m & 2) ? step >> 1 : 0) +
                                 ((m & 1) ? step >> 2 : 0));
      }
    return d;
  }();

  // Decodes one 4-bit code (bit 3 sign, bits 2..0 magnitude) and returns the new 12-bit sample.
  static int16_t DecodeNibble(AdpcmState& state, uint8_t nibble) {
    const int32_t index = state.stepIndex < 0 ? 0 : state.stepIndex > 48 ? 48 : state.stepIndex;
    const int magnitude = nibble & 7;
    const int32_t diff = kDifference[static_cast<size_t>(index)][static_cast<size_t>(magnitude)];
    const int32_t sign = -static_cast<int32_t>((nibble >> 3) & 1);
    int32_t p = state.predictor + ((diff ^ sign) - sign);
    p = p < kMinSample ? kMinSample : p > kMaxSample ? kMaxSample : p;
    const int32_t nextIndex = index + kIndexAdjust[static_cast<size_t>(magnitude)];
    state.predictor = p;
    state.stepIndex = nextIndex < 0 ? 0 : nextIndex > 48 ? 48 : nextIndex;
    return static_cast<int16_t>(p);
  }
  // Decodes a whole buffer, two samples per byte, low nibble first. `out` holds 2 · bytes samples.
  static void Decode(AdpcmState& state, const uint8_t* data, size_t bytes, int16_t* out);
  // Sample rate in Hz of rate index 0..4 (out-of-range indexes are clamped).
  static double RateHz(int rateIndex);

  explicit Msm6258(uint32_t outputRate = 62500);
  void Reset();
  // 0 = silent, 1 = nearest, 2 = linear resampling to the output rate
  void SetInterpolation(int mode);
  // data stays owned by the caller and must outlive the note; pan 0 off, 1 left, 2 right, 3 both.
  void Play(const uint8_t* data, size_t bytes, int rateIndex, int pan);
  void Stop();
  void SetPan(int pan);
  void SetRate(int rateIndex);
  bool IsPlaying() const;
  void Mix(int32_t* stereoAccumulator, size_t frames);  // ADDS frames at the output rate

 private:
  uint32_t outputRate_;
  int interpolation_ = 2;
  PcmVoice voice_;
};

}  // namespace hibiki::chips
