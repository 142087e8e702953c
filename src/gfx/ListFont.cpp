// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/ListFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "gfx/GlyphRasteriser.h"

namespace hibiki {

// Renders UTF-8 text into a picture through FreeType, caching glyphs by code point. The
// constructor opens a primary face and, when the matched font lacks Japanese, tries a second one
// as fallback. Draw takes each code point through GlyphOf, which picks the face and fills the
// cache, then blends the glyph's alpha at a pen moving along the primary face's baseline. Without
// a primary face Draw leaves the picture alone, and GlyphOf must not be called.
struct TListFont::TFace {
  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
  ~TFace() {
    // The face goes first: FT_Done_FreeType destroys faces still open in its library, so the
    // reverse order would free this one twice.
    if (Face != nullptr) FT_Done_Face(Face);
    if (Library != nullptr) FT_Done_FreeType(Library);
  }
  // The face in a file at a pixel size; null when it cannot be opened.
  static std::unique_ptr<TFace> Open(const std::string& file, int pixelSize) {
    if (file.empty()) return nullptr;
    // Owned from the start, so an early return below releases whatever was already opened.
    auto face = std::make_unique<TFace>();
    if (FT_Init_FreeType(&face->Library) != 0) return nullptr;
    if (FT_New_Face(face->Library, file.c_str(), 0, &face->Face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face->Face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
    return face;
  }
};

int ListFontPixelSize(int32_t pointSize) {
  // A point is 1/72 inch: 9 points give 12 pixels, 10 give 13.33 and so 13. Sizes outside 1 to 200
  // are clamped first.
  return std::max(static_cast<int>(std::lround(std::clamp(pointSize, 1, 200) * 96.0 / 72.0)), 1);
}

TListFont::TListFont(const std::string& family, int32_t pointSize)
    : pixelSize_(ListFontPixelSize(pointSize)) {
  const TFontFile chosen = MatchFontFile(family);
  primary_ = TFace::Open(chosen.File, pixelSize_);
  file_ = chosen.File;
  if (!chosen.HasJapanese) {
    const TFontFile japanese = MatchJapaneseFontFile(family);
    // The same file again would add no characters, so it is not opened twice.
    if (japanese.File != chosen.File) fallback_ = TFace::Open(japanese.File, pixelSize_);
    if (!primary_) file_ = japanese.File;
  }
  // The Japanese face takes over when the chosen one did not open; fallback_ is then null, which
  // GlyphOf allows for.
  if (!primary_) primary_ = std::move(fallback_);
  if (!primary_) {
    file_.clear();
    return;
  }
  const FT_Size_Metrics& m = primary_->Face->size->metrics;
  // FreeType metrics are in 1/64 pixel; adding 63 rounds up so no row is cut. 700 gives 763 >> 6 =
  // 11. The descender is negative below the baseline, hence the sign change.
  ascender_ = static_cast<int>((m.ascender + 63) >> 6);
  const int descender = static_cast<int>((-m.descender + 63) >> 6);
  lineHeight_ = std::max(ascender_ + descender, 1);
}

TListFont::~TListFont() = default;

const TListFont::TGlyph& TListFont::GlyphOf(char32_t c) {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  // Inserted before loading, so a character that fails to load stays cached as an empty glyph with
  // no advance and is not tried again.
  TGlyph& glyph = glyphs_[c];
  FT_Face face = primary_->Face;
  // The fallback is used only if it really has the character; otherwise the primary face draws its
  // own missing-glyph shape.
  if (FT_Get_Char_Index(face, c) == 0 && fallback_ && FT_Get_Char_Index(fallback_->Face, c) != 0)
    face = fallback_->Face;
  if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) return glyph;
  const FT_GlyphSlot g = face->glyph;
  const FT_Bitmap& bm = g->bitmap;
  glyph.Left = g->bitmap_left;
  glyph.Top = g->bitmap_top;
  // Rounded to the nearest pixel: 480/64 = 7.5 becomes 8.
  glyph.Advance = static_cast<int>((g->advance.x + 32) >> 6);
  glyph.Width = static_cast<int>(bm.width);
  glyph.Height = static_cast<int>(bm.rows);
  glyph.Alpha.assign(static_cast<size_t>(glyph.Width) * static_cast<size_t>(glyph.Height), 0);
  for (int row = 0; row < glyph.Height; ++row) {
    // Rows are stepped by pitch, not width, because FreeType may pad them. The pixels are copied
    // out since the next load reuses the glyph slot.
    const unsigned char* bits = bm.buffer + static_cast<long>(row) * bm.pitch;
    for (int col = 0; col < glyph.Width; ++col) {
      uint8_t a = 0;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        a = (bits[col / 8] >> (7 - col % 8)) & 1 ? 255 : 0;
      else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
        a = bits[col];
      glyph.Alpha[static_cast<size_t>(row * glyph.Width + col)] = a;
    }
  }
  return glyph;
}

int TListFont::Draw(TPicture& picture, int x, int y, uint32_t colour, const std::string& utf8) {
  if (!primary_) return x;
  const uint8_t channel[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                              static_cast<uint8_t>(colour)};  // blue, green, red
  const int baseline = y + ascender_;
  int pen = x;
  for (char32_t c : Utf8CodePoints(utf8)) {
    // Nothing further right can show, so for a long text the returned x is where drawing stopped,
    // not the full width.
    if (pen >= picture.Width()) break;
    const TGlyph& g = GlyphOf(c);
    for (int row = 0; row < g.Height; ++row) {
      const int py = baseline - g.Top + row;
      if (py < 0 || py >= picture.Height()) continue;
      for (int col = 0; col < g.Width; ++col) {
        const int px = pen + g.Left + col;
        if (px < 0 || px >= picture.Width()) continue;
        const int a = g.Alpha[static_cast<size_t>(row * g.Width + col)];
        if (a == 0) continue;
        uint8_t* p = picture.Pixel(px, py);
        for (int k = 0; k < 3; ++k)
          p[k] = static_cast<uint8_t>(((255 - a) * p[k] + a * channel[k]) / 255);
      }
    }
    pen += g.Advance;
  }
  return pen;
}

}  // namespace hibiki
