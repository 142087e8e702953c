// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdpcmEncoder.h"

#include <algorithm>
#include <array>

namespace hibiki::pdx {
namespace {

// Codes 12-bit samples as 4-bit ADPCM and back, with both directions driven by the same State so
// that they stay in step. The encoder tries all 16 codes on copies of the state, picks the one
// whose decoded value is nearest and then applies it for real. Data must be decoded from its
// beginning, because what a code does depends on the codes before it.
constexpr std::array<int, 49> kStep = {
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,   45,   50,   55,   60,  66,  73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209,  230,  253,  279,  307, 337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};
constexpr std::array<int, 8> kAdjust = {-1, -1, -1, -1, 2, 4, 6, 8};

struct State {
  int predictor = 0;
  int index = 0;
  int Apply(int code) {
    const int step = kStep[static_cast<size_t>(index)];
    const int m = code & 7;
    // Each part rounds down on its own: step 16 with m = 7 gives 2 + 16 + 8 + 4 = 30.
    int diff = step / 8;
    if (m & 4) diff += step;
    if (m & 2) diff += step / 2;
    if (m & 1) diff += step / 4;
    predictor = std::clamp(code & 8 ? predictor - diff : predictor + diff, -2048, 2047);
    index = std::clamp(index + kAdjust[static_cast<size_t>(m)], 0, 48);
    return predictor;
  }
};

}  // namespace

std::vector<uint8_t> EncodeAdpcm(std::span<const int16_t> samples) {
  std::vector<uint8_t> out((samples.size() + 1) / 2, 0);
  State s;
  for (size_t i = 0; i < samples.size(); ++i) {
    const int target = std::clamp<int>(samples[i], -2048, 2047);
    int best = 0;
    int bestError = 1 << 30;
    for (int code = 0; code < 16; ++code) {
      State trial = s;
      const int error = std::abs(trial.Apply(code) - target);
      if (error < bestError) {
        bestError = error;
        best = code;
      }
    }
    s.Apply(best);
    // The first sample takes the low nibble, the order DecodeAdpcm reads. An odd count leaves the
    // last high nibble 0, which decodes to one extra sample.
    out[i / 2] |= static_cast<uint8_t>((i & 1) ? best << 4 : best);
  }
  return out;
}

std::vector<int16_t> DecodeAdpcm(std::span<const uint8_t> data) {
  std::vector<int16_t> out;
  out.reserve(data.size() * 2);
  State s;
  for (uint8_t b : data) {
    out.push_back(static_cast<int16_t>(s.Apply(b & 15)));
    out.push_back(static_cast<int16_t>(s.Apply(b >> 4)));
  }
  return out;
}

}  // namespace hibiki::pdx
