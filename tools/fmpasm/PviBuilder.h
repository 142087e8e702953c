// SPDX-License-Identifier: GPL-3.0-or-later
// A PVI bank of our own drum sounds (the demo kit of pdxmake), coded in the
// YM2608's ADPCM for the ADPCM part of FMP songs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace hibiki::fmpasm {

// Yamaha ADPCM (high nibble first) of 16-bit samples, from a zero value and
// the smallest step, choosing for every sample the nibble that lands closest.
std::vector<uint8_t> EncodeYamahaAdpcm(std::span<const int16_t> samples);

// The bank: voice i = drum i of the kit, each starting on a 32-byte block;
// delta-N 0x49BA (15974 Hz).
std::vector<uint8_t> BuildDrumPvi();

}  // namespace hibiki::fmpasm
