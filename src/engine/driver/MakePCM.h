#pragma once
// PCM generation: the current driver's frames at its native rate, scaled by the
// total volume and converted to the output rate (nearest, linear or cubic
// B-spline). One frame of history and two guard frames keep the interpolation
// continuous across calls.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/PcmVolume.h"

namespace hibiki {

enum class SrcMode : int32_t { Nearest = 0, Linear = 1, Spline = 2 };

// The generator's buffers, kept between calls (they only grow).
struct TPCMGenerator {
  static constexpr size_t kSpareFloats = 32;

  std::vector<int16_t> source;  // (n + 3) x 2 samples: history, n frames, 2 guard frames
  std::vector<float> floats;    // (n + 3) x 2 + 32 entries
  int16_t previousLeft = 0;
  int16_t previousRight = 0;

  void Reset();
};

// The source-to-output ratio rounded to a 32-bit float.
float ConversionRatio(int32_t nativeRate, int32_t outputRate);
// Source frames rendered for frameCount output frames.
int64_t SourceFrames(uint32_t frameCount, float ratio);


// Converts the source buffer of a call (history, n frames, two guard frames) into
// frameCount output frames. Modes other than 0..2 write nothing.
void ConvertSource(int32_t mode, TPCMGenerator& generator, int64_t n, float ratio,
                   int16_t* destination, uint32_t frameCount);

}  // namespace hibiki
