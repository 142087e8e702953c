// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compressed form of a glyph of the font cache: a stream of 4-bit symbols
// over the S x S pixels, row by row. A pixel is a class: 0 empty, 1..4 the grey
// levels 0..3, 5 full.
//
//   d < K    d pixels of the run colour, then the run colour switches between
//            full and empty (it starts full; d = 0 only switches)
//   d = K    the next symbol n: n + 1 pixels copied from the row above
//   d > K    d - K grey pixels; each following symbol carries two grey level
//            indices, bits 3-2 first, then bits 1-0

#include <cstdint>
#include <optional>
#include <vector>

namespace hibiki {

inline constexpr uint8_t kGlyphEmpty = 0;
inline constexpr uint8_t kGlyphFull = 5;
constexpr uint8_t GreyClass(int level) { return static_cast<uint8_t>(1 + level); }
constexpr bool IsGreyClass(uint8_t c) { return c >= 1 && c <= 4; }

// The longest stream a glyph may have (the file's 16-bit count, kept even).
inline constexpr size_t kMaxGlyphSymbols = 32767;

// Encodes with one K (2..15); the stream has an even number of symbols.
std::vector<uint8_t> EncodeGlyph(const std::vector<uint8_t>& classes, int size, int k);

struct TEncodedGlyph {
  uint8_t K = 0;
  std::vector<uint8_t> Symbols;
};
// With anti-aliasing the shortest encoding for K = 2..14 (a tie takes the larger
// K), else K = 15; nothing when every stream would be too long to keep.
std::optional<TEncodedGlyph> CompressGlyph(const std::vector<uint8_t>& classes, int size,
                                           bool antialias);

// Decodes a stream into size x size classes; nothing when the stream is damaged
// (a copy on the first row, pixels beyond the glyph, a glyph left unfilled, a bad K).
std::optional<std::vector<uint8_t>> DecodeGlyph(const std::vector<uint8_t>& symbols, int size,
                                                int k);

}  // namespace hibiki
