// SPDX-License-Identifier: GPL-3.0-or-later
// Builds PDX banks: a table of 96 (offset, length) pairs, big-endian, then the data.
#pragma once

#include <cstdint>
#include <vector>

namespace hibiki::pdx {

std::vector<uint8_t> BuildPdx(const std::vector<std::vector<uint8_t>>& samples);
// Our drum kit, ADPCM encoded.
std::vector<uint8_t> BuildDrumPdx();

}  // namespace hibiki::pdx
