// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/GlyphCodec.h"

#include <algorithm>

namespace hibiki {

namespace {

// How much a copy of the pixel at i saves against the pixel before it.
int CopyScore(uint8_t before, uint8_t pixel) {
  // A grey on the left is tested first, so a grey after a grey scores 1, not 2.
  if (IsGreyClass(before)) return 1;
  // A grey after a solid pixel would open a new grey run, which costs at least two symbols: the
  // length and one pair of levels.
  if (IsGreyClass(pixel)) return 2;
  return before != pixel ? 1 : 0;
}

}  // namespace

// Works greedily from left to right and row to row: at each position a copy from the row above is
// tried first, and a run is written when the copy would save too little.
std::vector<uint8_t> EncodeGlyph(const std::vector<uint8_t>& classes, int size, int k) {
  const size_t total = static_cast<size_t>(size) * static_cast<size_t>(size);
  const auto stride = static_cast<size_t>(size);
  std::vector<uint8_t> out;
  size_t p = 0;
  uint8_t s = kGlyphEmpty;  // colour of the last run: the decoder starts full
  while (p < total) {
    if (p >= stride) {
      size_t count = 0;
      int score = 0;
      // The length travels as count - 1 in one 4-bit symbol, so 16 is the longest copy. A copy may
      // run on past the end of its row.
      while (count < 16 && p + count < total && classes[p + count] == classes[p + count - stride]) {
        if (p + count > 0) score += CopyScore(classes[p + count - 1], classes[p + count]);
        ++count;
      }
      // A copy costs two symbols, so it must save more than that. Full, full, empty, full after a
      // full pixel scores 0 + 0 + 1 + 1 = 2 and is left to runs.
      if (score > 2) {
        out.push_back(static_cast<uint8_t>(k));
        out.push_back(static_cast<uint8_t>(count - 1));
        p += count;
        continue;
      }
    }
    const uint8_t c = classes[p];
    const bool grey = IsGreyClass(c);
    // Keeps the run symbol in its range: a solid run must stay below k, and k plus a grey run may
    // not pass 15. With k = 15 no grey run fits, so that k needs classes without greys.
    const size_t limit = static_cast<size_t>(grey ? 15 - k : k - 1);
    size_t run = 1;
    while (run < limit && p + run < total &&
           (grey ? IsGreyClass(classes[p + run]) : classes[p + run] == c))
      ++run;
    if (grey) {
      out.push_back(static_cast<uint8_t>(k + static_cast<int>(run)));
      for (size_t i = 0; i < run; i += 2) {
        const uint8_t first = static_cast<uint8_t>(classes[p + i] - 1);
        // An odd run leaves the low half of its last symbol 0. Classes 3, 1, 4 are levels 2, 0, 3
        // and become the symbols 8 and 12.
        const uint8_t second = i + 1 < run ? static_cast<uint8_t>(classes[p + i + 1] - 1) : 0;
        out.push_back(static_cast<uint8_t>(first << 2 | second));
      }
    } else {
      // The decoder switches colour after every solid run, so a second run of the same colour
      // needs a zero-length run between them. Copies and grey runs leave s alone, as they do the
      // decoder's colour.
      if (s == c) out.push_back(0);
      out.push_back(static_cast<uint8_t>(run));
      s = c;
    }
    p += run;
  }
  if (out.size() % 2 != 0) out.push_back(0);
  return out;
}

std::optional<TEncodedGlyph> CompressGlyph(const std::vector<uint8_t>& classes, int size,
                                           bool antialias) {
  std::optional<TEncodedGlyph> best;
  const int first = antialias ? 2 : 15;
  const int last = antialias ? 14 : 15;
  for (int k = first; k <= last; ++k) {
    auto symbols = EncodeGlyph(classes, size, k);
    if (symbols.size() > kMaxGlyphSymbols) continue;
    // k rises, so <= is what lets the larger one win a tie.
    if (!best || symbols.size() <= best->Symbols.size())
      best = TEncodedGlyph{static_cast<uint8_t>(k), std::move(symbols)};
  }
  return best;
}

std::optional<std::vector<uint8_t>> DecodeGlyph(const std::vector<uint8_t>& symbols, int size,
                                                int k) {
  if (k < 1 || k > 15 || size <= 0) return std::nullopt;
  const size_t total = static_cast<size_t>(size) * static_cast<size_t>(size);
  const auto stride = static_cast<size_t>(size);
  std::vector<uint8_t> out;
  out.reserve(total);
  uint8_t colour = kGlyphFull;
  size_t i = 0;
  // Stopping at the last pixel keeps the padding from being read as a run.
  while (i < symbols.size() && out.size() < total) {
    const int d = symbols[i++];
    if (d < k) {
      if (out.size() + static_cast<size_t>(d) > total) return std::nullopt;
      out.insert(out.end(), static_cast<size_t>(d), colour);
      colour = colour == kGlyphFull ? kGlyphEmpty : kGlyphFull;
    } else if (d == k) {
      if (i >= symbols.size()) return std::nullopt;
      const size_t n = static_cast<size_t>(symbols[i++]) + 1;
      if (out.size() < stride || out.size() + n > total) return std::nullopt;
      // The source is looked up again for each pixel, so a copy longer than a row reads pixels it
      // has just added, as the encoder assumed.
      for (size_t j = 0; j < n; ++j) out.push_back(out[out.size() - stride]);
    } else {
      const size_t g = static_cast<size_t>(d - k);
      // Three grey pixels take (3 + 1) / 2 = 2 symbols, and both must be present before any is
      // read.
      if (out.size() + g > total || i + (g + 1) / 2 > symbols.size()) return std::nullopt;
      for (size_t j = 0; j < g; ++j) {
        const uint8_t pair = symbols[i + j / 2];
        out.push_back(GreyClass(j % 2 == 0 ? (pair >> 2) & 3 : pair & 3));
      }
      i += (g + 1) / 2;
    }
  }
  if (out.size() != total) return std::nullopt;
  // What follows the last pixel may only be the padding.
  for (; i < symbols.size(); ++i)
    if (symbols[i] != 0) return std::nullopt;
  return out;
}

}  // namespace hibiki
