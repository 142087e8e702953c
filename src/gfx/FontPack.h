// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The glyph cache of one font: glyphs rendered once (supersampled and reduced to
// S x S pixels of five classes), held compressed and decoded when first drawn,
// and kept on disk as "FontCache/<font name>.fpk" so later runs need not render
// them again.
//
// File (little-endian; a string is one length byte and its bytes):
//   S (byte), font name (string), 8 flag bytes (the line layout, then 255),
//   4 grey levels (bytes),
//   then per glyph in ascending code order: code (uint16), K (byte), symbol
//   count n (uint16, even), n / 2 bytes of two symbols each, high nibble first.
// A damaged file is never trusted: loading fails and the pack starts afresh.
//
// UI thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/GlyphRasteriser.h"

namespace hibiki {

class TFontPack {
 public:
  static constexpr int kGlyphSize = 18;
  // Cell rows left blank above and below the line of every glyph.
  static constexpr int kGlyphLineMargin = 1;
  // The first flag byte of a pack whose glyphs keep that margin; a pack with
  // another value (255: written before the margin) is rendered again.
  static constexpr uint8_t kLineLayoutFlag = 1;
  static constexpr std::array<uint8_t, 4> kDefaultLevels = {128, 160, 192, 224};

  // An empty pack of the font (S = 18, anti-aliasing on).
  explicit TFontPack(std::string fontName);

  // Reads a pack; nothing when the file is missing or damaged in any way.
  static std::optional<TFontPack> Load(const std::filesystem::path& file);
  // The same from the file's bytes.
  static std::optional<TFontPack> Parse(const std::vector<uint8_t>& bytes);
  // Writes the pack through a temporary file (the old file stays until the new
  // one is complete), creating the folder; clears the modified flag.
  bool Save(const std::filesystem::path& file);

  const std::string& FontName() const { return fontName_; }
  int Size() const { return size_; }
  bool Modified() const { return modified_; }
  size_t GlyphCount() const;
  bool Has(uint16_t code) const;
  // Glyphs rendered (not loaded) by this pack object.
  size_t RenderedCount() const { return rendered_; }

  // The glyph's S x S classes, rendering and compressing it first when the pack
  // lacks it; null when it cannot be cached.
  const std::vector<uint8_t>* Glyph(uint16_t code, IGlyphRasteriser& rasteriser);
  // The alpha 0..255 of a class.
  uint8_t Alpha(uint8_t glyphClass) const;

  // The width of a character's cell: half of S for single-byte characters and the
  // X68000 half-width codes, else S.
  int CellWidth(uint16_t code) const;

 private:
  struct TFontData {
    uint8_t K = 0;
    std::vector<uint8_t> Symbols;
    std::vector<uint8_t> Decoded;  // empty until first drawn
  };

  std::vector<uint8_t> Render(uint16_t code, IGlyphRasteriser& rasteriser) const;

  std::string fontName_;
  int size_ = kGlyphSize;
  bool antialias_ = true;
  std::array<uint8_t, 4> levels_ = kDefaultLevels;
  bool modified_ = false;
  size_t rendered_ = 0;
  std::vector<std::unique_ptr<TFontData>> glyphs_ = std::vector<std::unique_ptr<TFontData>>(65536);
};

// The cache file of a font in the data folder: FontCache/<name>.fpk, with the
// characters a file name cannot safely hold ("/", "\", control characters, a
// leading ".") replaced by "_".
// The rasterised work picture (2S high, wider than 2S) as the 2S x 2S square the
// glyph is reduced from: ink wider than cellWidth pixels is narrowed into it.
TGreyPicture FitToCell(const TGreyPicture& work, int cellWidth);

std::filesystem::path FontCacheFile(const std::filesystem::path& dataFolder,
                                    const std::string& fontName);

// True for the lead bytes of the X68000's own two-byte codes.
constexpr bool IsX68LeadByte(uint8_t c) { return c == 0x80 || (c >= 0xF0 && c <= 0xF3); }

}  // namespace hibiki
