// SPDX-License-Identifier: GPL-3.0-or-later
// What a tempo offset means, for every driver alike: the program's tempo offset
// (-128..128, 0 = the song's own tempo, +16/-16 while a tempo key is held)
// scales the song's speed by 2^(offset / 64): from a quarter to four times the
// written speed, +16 about 1.19 times. Pitch is never changed by it.
//
// Shared by the adapters (which pass the offset or the speed on) and by the
// libraries (which turn it into their own timing).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hibiki::tempo {

inline constexpr int32_t kMinOffset = -128;
inline constexpr int32_t kMaxOffset = 128;

inline double SpeedFactor(int32_t offset) {
  return std::exp2(static_cast<double>(std::clamp(offset, kMinOffset, kMaxOffset)) / 64.0);
}

}  // namespace hibiki::tempo
