// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Song titles drawn anti-aliased from the font cache, with the colours and
// attributes of the console escape sequences that X68000 (mode 1) and PC-98
// (mode 2) titles carry; mode 0 only drops the sequences.
//
// UI thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "gfx/FontPack.h"
#include "gfx/GlyphRasteriser.h"
#include "gfx/Picture.h"

namespace hibiki {

struct TGlyphStyle {
  uint32_t Text = 0xFFFFFF;
  uint32_t Back = 0;
  bool Transparent = true;  // the picture shows through instead of Back
  bool Underline = false;
  bool VerticalLines = false;
  bool Bold = false;
};

// Draws one glyph with its cell's top-left at (x, y); nothing when the cell does
// not lie wholly inside the picture. False when the glyph cannot be cached.
bool DrawGlyph(TPicture& picture, int x, int y, TFontPack& pack, IGlyphRasteriser& rasteriser,
               uint16_t code, const TGlyphStyle& style);

// The attributes an escape sequence leaves: the state before it, the sequence's
// characters after ESC, the mode and the caller's text colour.
struct TTextAttributes {
  uint32_t Text = 0xFFFFFF;
  uint32_t Back = 0;
  bool Bold = false;
  bool Reverse = false;
  bool Underline = false;
  bool VerticalLines = false;
  bool Secret = false;
};
TTextAttributes ApplyEscape(const TTextAttributes& before, const std::string& sequence, int mode,
                            uint32_t givenColour);

class TTitleText {
 public:
  using TFontMatcher = std::function<TFontMatch(const std::string&)>;

  // Packs are read from and saved to dataFolder/FontCache.
  explicit TTitleText(std::filesystem::path dataFolder, TFontMatcher matcher = MatchSystemFont);
  ~TTitleText();
  TTitleText(const TTitleText&) = delete;
  TTitleText& operator=(const TTitleText&) = delete;

  // Loads the font's pack (a missing or damaged file starts an empty one),
  // releasing the pack of another font first.
  void SelectFont(const std::string& name);
  // Saves the pack when it changed, then frees it.
  void ReleaseFont();

  // Draws text at (x, y) up to maxWidth pixels (-1: the picture's width), each
  // character in a half (single-byte, X68000 half-width) or whole cell of the
  // glyph size. clearFirst fills the picture with brush first.
  void DrawTitleText(TPicture& picture, int x, int y, const std::string& fontName, int escapeMode,
                     bool clearFirst, uint32_t brush, uint32_t colour, const std::string& text,
                     int maxWidth);

  TFontPack* Pack() { return pack_ ? &*pack_ : nullptr; }
  // The notice to show when no Japanese font was found; given out once.
  std::optional<std::string> TakeNotice();

 private:
  std::filesystem::path dataFolder_;
  TFontMatcher matcher_;
  std::optional<TFontPack> pack_;
  TFontMatch font_;
  bool noticePending_ = false;
  bool noticeGiven_ = false;
};

}  // namespace hibiki
