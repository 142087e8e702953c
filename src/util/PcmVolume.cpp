// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/PcmVolume.h"

#include <algorithm>

namespace hibiki {

// Scales the samples in place, leaving them untouched at unity volume.
void ScaleByVolume(int16_t* samples, size_t count, int32_t volume) {
  if (volume == kVolumeUnity) return;
  for (size_t j = 0; j < count; ++j) {
    int32_t product = samples[j] * volume;
    // The shift rounds down; -1 * 512 + 1023 = 511 gives 0, not -1.
    if (product < 0) product += 1023;
    samples[j] = static_cast<int16_t>(std::clamp<int32_t>(product >> 10, -32768, 32767));
  }
}

}  // namespace hibiki
