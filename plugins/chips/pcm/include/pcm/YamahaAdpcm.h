// SPDX-License-Identifier: GPL-3.0-or-later
// Yamaha's 4-bit ADPCM as the YM2608's ADPCM unit (and the banks made for
// it) code it: each nibble moves the value by (2·m + 1)/8 of the step and
// scales the step by a factor that grows with the magnitude m.
#pragma once

#include <algorithm>
#include <cstdint>

namespace hibiki::chips::pcm {

class YamahaAdpcmDecoder {
 public:
  static constexpr int32_t kMinStep = 127;
  static constexpr int32_t kMaxStep = 24576;

  void Reset() {
    value_ = 0;
    step_ = kMinStep;
  }

  // Decodes one nibble (bit 3 sign, bits 2..0 magnitude) to a 16-bit sample.
  int32_t Decode(uint8_t nibble) {
    static constexpr int32_t kStepFactor[8] = {57, 57, 57, 57, 77, 102, 128, 153};
    const int magnitude = nibble & 7;
    const int32_t delta = ((2 * magnitude + 1) * step_) >> 3;
    value_ = std::clamp(value_ + ((nibble & 8) ? -delta : delta), -32768, 32767);
    step_ = std::clamp((step_ * kStepFactor[magnitude]) >> 6, kMinStep, kMaxStep);
    return value_;
  }

  int32_t Value() const { return value_; }
  int32_t Step() const { return step_; }

 private:
  int32_t value_ = 0;
  int32_t step_ = kMinStep;
};

// Nibble `index` of ADPCM data: the high nibble of each byte comes first.
inline uint8_t AdpcmNibble(const uint8_t* data, uint32_t index) {
  const uint8_t byte = data[index >> 1];
  return (index & 1) ? byte & 15 : byte >> 4;
}

}  // namespace hibiki::chips::pcm
