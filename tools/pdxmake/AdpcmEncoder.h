// SPDX-License-Identifier: GPL-3.0-or-later
// Encoder for the X68000's MSM6258 4-bit ADPCM (two samples a byte, low nibble first).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace hibiki::pdx {

// Encodes 12-bit samples (-2048..2047; larger values are clamped) from a zero
// predictor and step index, choosing for every sample the code that lands closest.
std::vector<uint8_t> EncodeAdpcm(std::span<const int16_t> samples12);

// The matching decoder, used to check the encoder.
std::vector<int16_t> DecodeAdpcm(std::span<const uint8_t> data);

}  // namespace hibiki::pdx
