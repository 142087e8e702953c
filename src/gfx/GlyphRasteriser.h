// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What draws the characters of a font into the font cache's work picture. The
// FreeType one finds the font through fontconfig; tests draw simple shapes.

#include <memory>
#include <string>
#include <string_view>

#include "gfx/Picture.h"

namespace hibiki {

class IGlyphRasteriser {
 public:
  virtual ~IGlyphRasteriser() = default;
  // Draws UTF-8 text in white (255), without anti-aliasing, into work with the
  // top of its line at (x, y) and a line height of pixelHeight.
  virtual void DrawText(TGreyPicture& work, int x, int y, int pixelHeight,
                        std::string_view utf8) = 0;
};

struct TFontMatch {
  std::unique_ptr<IGlyphRasteriser> Rasteriser;  // null: no font at all
  std::string File;                              // the font file chosen
  bool HasJapanese = false;                      // false: Japanese characters would come out empty
};

// The system font best matching the family name (UTF-8) through fontconfig,
// preferring one with Japanese characters: the named family when it has them,
// else a Japanese serif ("明朝" names) or sans-serif face.
TFontMatch MatchSystemFont(const std::string& family);

// The notice shown once when no font with Japanese characters is installed.
extern const char* const kNoJapaneseFontNotice;

}  // namespace hibiki
