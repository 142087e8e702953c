// SPDX-License-Identifier: GPL-3.0-or-later
// The sound generator under the MDX player: the OPM and the PCM8 voices it
// drives, and their output. The Kagura library keeps its own chips in the
// player; the mxdrv library hands the player a generator in X68Sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "mdx/ChipBus.h"

namespace hibiki::mdx {

class SoundChips : public ChipBus {
 public:
  virtual void Reset() = 0;
  // 0 silent, 1 nearest, 2 linear resampling of the sample voices.
  virtual void SetPcmInterpolation(int mode) = 0;
  // The OPM's frames at 62500 Hz, interleaved left and right.
  virtual void GenerateFm(int16_t* stereo, size_t frames) = 0;
  // Adds the sample voices' frames at 62500 Hz to an accumulator.
  virtual void MixPcm(int32_t* stereo, size_t frames) = 0;
};

// The emulated YM2151 and PCM8 in this process.
std::unique_ptr<SoundChips> MakeBuiltInChips();

}  // namespace hibiki::mdx
