// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What draws the characters of a font into the font cache's work picture. The
// FreeType one finds the font through fontconfig; tests draw simple shapes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Picture.h"

namespace hibiki {

// The code points of a UTF-8 text; each byte that does not decode is U+FFFD.
std::vector<char32_t> Utf8CodePoints(std::string_view text);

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

// The font file fontconfig gives for a family (UTF-8) with Japanese asked for;
// an empty file when there is no font at all.
struct TFontFile {
  std::string File;
  bool HasJapanese = false;  // the file covers Japanese
};
TFontFile MatchFontFile(const std::string& family);
// The family's file when it covers Japanese, else the first Japanese serif
// ("明朝" names) or sans-serif face, else the family's file.
TFontFile MatchJapaneseFontFile(const std::string& family);

// The system font best matching the family name (UTF-8) through fontconfig,
// preferring one with Japanese characters: the named family when it has them,
// else a Japanese serif ("明朝" names) or sans-serif face.
TFontMatch MatchSystemFont(const std::string& family);

// The notice shown once when no font with Japanese characters is installed.
extern const char* const kNoJapaneseFontNotice;

}  // namespace hibiki
