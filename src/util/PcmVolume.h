// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Volume scaling of 16-bit PCM.

#include <cstddef>
#include <cstdint>

namespace hibiki {

inline constexpr int32_t kVolumeUnity = 1024;

// Scales samples by volume (1024 = unity), rounding toward zero and clamping to
// 16 bits.
void ScaleByVolume(int16_t* samples, size_t count, int32_t volume);

}  // namespace hibiki
