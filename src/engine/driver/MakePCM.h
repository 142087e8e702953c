// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PCM generation: the current driver's frames at its native rate, scaled by the
// total volume and converted to the output rate (nearest, linear or cubic
// B-spline).
//
// The conversion is one continuous stream across calls: the read position in
// source frames is kept exactly (a whole frame index and a remainder counted in
// output-rate units), and the source frames around it stay in a small window,
// so that whatever the call sizes, output frame j always reads source position
// j x native / output. Nothing is repeated, skipped or drifts. At equal rates
// the output is the source itself (with the volume).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/PcmVolume.h"

namespace hibiki {

enum class SrcMode : int32_t { Nearest = 0, Linear = 1, Spline = 2 };

struct TPCMGenerator {
  // Source frames from index windowStart on, interleaved left and right. Index
  // -1 is the silent frame before the song.
  std::vector<int16_t> window;
  int64_t windowStart = -1;
  // Source frames rendered so far (the index of the next one).
  int64_t rendered = 0;
  // The read position: frame index and remainder in units of 1/outputRate.
  int64_t index = 0;
  int64_t remainder = 0;
  int32_t outputRate = 0;  // the unit of remainder; 0 before the first call

  TPCMGenerator() { Reset(); }
  // Back to the start of a song: position 0, nothing rendered.
  void Reset();
  // Source frames needed (from rendered on) to produce frameCount output frames
  // at these rates; adopts outputRate as the unit of the position.
  int64_t FramesNeeded(uint32_t frameCount, int32_t nativeRate, int32_t outputRate);
  // Appends freshly rendered source frames (count of them) to the window.
  int16_t* AppendSpace(int64_t count);
  // Writes frameCount output frames and advances the position. Modes other than
  // 0..2 write nothing but advance all the same.
  void Convert(int32_t mode, int32_t nativeRate, int16_t* destination, uint32_t frameCount);
};

}  // namespace hibiki
