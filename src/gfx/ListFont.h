// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file list's text in the face and size the user chose for it, drawn
// anti-aliased by FreeType into our pictures. Characters the chosen face lacks
// (Japanese in a Latin face) come from a Japanese face. The rows of the list are
// the line's height + 2 pixels, so the whole line, underscores and descenders
// included, fits between a row's top and its rule.
//
// UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/Picture.h"

namespace hibiki {

class TListFont {
 public:
  // The face of the family (UTF-8) at a size in points (at 96 pixels per inch).
  TListFont(const std::string& family, int32_t pointSize);
  ~TListFont();
  TListFont(const TListFont&) = delete;
  TListFont& operator=(const TListFont&) = delete;

  // False when no font could be opened at all (nothing is drawn then).
  bool Ready() const { return primary_ != nullptr; }
  int PixelSize() const { return pixelSize_; }
  // Ascender to descender of the chosen face, in pixels.
  int LineHeight() const { return lineHeight_; }
  // The row height of a list in this font.
  int RowHeight() const { return lineHeight_ + 2; }
  const std::string& File() const { return file_; }

  // Draws UTF-8 text (a file name as it is on disk, a title already turned from
  // code page 932) with the top of its line at (x, y), clipped to the picture;
  // returns the pen's x after the text.
  int Draw(TPicture& picture, int x, int y, uint32_t colour, const std::string& utf8);

 private:
  struct TFace;
  struct TGlyph {
    int Left = 0, Top = 0, Advance = 0, Width = 0, Height = 0;
    std::vector<uint8_t> Alpha;
  };
  const TGlyph& GlyphOf(char32_t c);

  std::unique_ptr<TFace> primary_, fallback_;
  std::string file_;
  int pixelSize_ = 0, lineHeight_ = 0, ascender_ = 0;
  std::unordered_map<char32_t, TGlyph> glyphs_;
};

// The pixel size of a point size on a 96-pixel-per-inch screen.
int ListFontPixelSize(int32_t pointSize);

}  // namespace hibiki
