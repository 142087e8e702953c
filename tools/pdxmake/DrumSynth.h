// SPDX-License-Identifier: GPL-3.0-or-later
// Our own drum sounds, synthesised at 15.6 kHz as 12-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki::pdx {

inline constexpr double kDrumRate = 15625.0;

struct Drum {
  std::string name;
  std::vector<int16_t> samples;
};

// The kit in PDX order: 0 kick, 1 snare, 2 closed hi-hat, 3 open hi-hat,
// 4 low tom, 5 high tom, 6 clap, 7 crash.
std::vector<Drum> MakeDrumKit();

}  // namespace hibiki::pdx
