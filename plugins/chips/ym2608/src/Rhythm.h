// SPDX-License-Identifier: GPL-3.0-or-later
// The YM2608's rhythm part: six fixed drum sounds (bass drum, snare, top
// cymbal, hi-hat, tom, rim shot) with a total level, their own levels and
// pan. The sounds are recordings the user supplies; a drum without one is silent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "WavFile.h"
#include "pcm/Resampler.h"

namespace hibiki::chips::opna {

class Rhythm {
 public:
  static constexpr int kDrums = 6;

  explicit Rhythm(uint32_t outputRateHz);
  void Reset();
  void SetSound(int drum, WavSound sound);
  bool HasSound(int drum) const { return !drums_[static_cast<size_t>(drum)].sound.samples.empty(); }
  void Write(uint8_t reg, uint8_t value);  // registers 0x10..0x1D
  void Render(int32_t* mix, size_t frames);

 private:
  struct Drum {
    WavSound sound;
    uint64_t step = 0;
    size_t next = 0;  // next source sample to pull
    bool playing = false;
    uint8_t level = 0;  // 0..31, 31 loudest
    bool left = false, right = false;
    pcm::Resampler resampler;
  };

  void UpdateGains();

  uint32_t outputRate_;
  std::array<Drum, kDrums> drums_{};
  std::array<int32_t, kDrums> gainLeft_{}, gainRight_{};  // Q12
  uint8_t totalLevel_ = 0;                                // 0..63, 63 loudest
};

}  // namespace hibiki::chips::opna
