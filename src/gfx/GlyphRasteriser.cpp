// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/GlyphRasteriser.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace hibiki {

// Turns a font family name into an object that draws text: fontconfig chooses a file, FreeType
// opens it, and the rasteriser sets white pixels in a grey picture. MatchSystemFont gets the file
// from MatchJapaneseFontFile, which puts several names through MatchFontFile until one covers
// Japanese. The opened library and face then belong to the rasteriser. Drawing first decodes the
// UTF-8 text and then moves a pen along one baseline. A font that cannot be found or opened is
// reported by a null rasteriser.
std::vector<char32_t> Utf8CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
    // character, such as a stray continuation byte.
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    bool whole = n != 0 && i + n <= text.size();
    for (size_t k = 1; whole && k < n; ++k)
      whole = (static_cast<uint8_t>(text[i + k]) & 0xC0) == 0x80;
    if (!whole) {  // a byte of another encoding (a Latin-1 file name, say) shows as such
      out.push_back(U'\uFFFD');
      // Only one byte is skipped, so a good character right after a broken lead byte is still
      // read: E9 61 gives U+FFFD and then "a".
      ++i;
      continue;
    }
    // The mask drops the length bits of the lead byte. E3 81 82 starts as 3, becomes 0xC1 with the
    // second byte and 0x3042 with the third.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) c = c << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

const char* const kNoJapaneseFontNotice =
    "日本語のフォントが見つかりません。曲名の日本語は表示できません。"
    "日本語フォント (fonts-ipafont-gothic など) をインストールしてください。";

namespace {

class TFreeTypeRasteriser final : public IGlyphRasteriser {
 public:
  // Takes over both handles; the caller must not release them afterwards.
  TFreeTypeRasteriser(FT_Library library, FT_Face face) : library_(library), face_(face) {}
  ~TFreeTypeRasteriser() override {
    // The face goes first, because closing the library also destroys the faces still open in it.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  TFreeTypeRasteriser(const TFreeTypeRasteriser&) = delete;
  TFreeTypeRasteriser& operator=(const TFreeTypeRasteriser&) = delete;

  void DrawText(TGreyPicture& work, int x, int y, int pixelHeight, std::string_view utf8) override {
    // The face's whole line, ascender to descender, fits the height: the em is
    // made smaller for a face whose line is taller than its em, so underscores
    // and descenders stay inside.
    const long units = std::max<long>(face_->units_per_EM, 1);
    const long lineUnits = std::max<long>(face_->ascender - face_->descender, 1);
    // With 1000 units per em, ascender 880 and descender -320 the line is 1200 units, so a height
    // of 36 gives an em of 30.
    const long em = lineUnits > units ? pixelHeight * units / lineUnits : pixelHeight;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(std::max(em, 1L))) != 0) return;
    const long ascender = face_->ascender * em / units;
    const long line = std::max(lineUnits * em / units, 1L);
    // A line shorter than the height is spread over it in proportion: ascender 25 of a 28-pixel
    // line at height 36 puts the baseline 32 pixels below y.
    const int baseline = y + static_cast<int>(ascender * pixelHeight / line);
    int penX = x;
    for (char32_t c : Utf8CodePoints(utf8)) {
      // A character that fails to load is skipped and the pen stays where it is.
      if (FT_Load_Char(face_, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        continue;
      const FT_GlyphSlot g = face_->glyph;
      const FT_Bitmap& bm = g->bitmap;
      for (unsigned row = 0; row < bm.rows; ++row) {
        // bitmap_top counts upwards from the baseline while picture rows count downwards, hence
        // the subtraction. Pixels outside the picture are clipped here and by column below.
        const int py = baseline - g->bitmap_top + static_cast<int>(row);
        if (py < 0 || py >= work.Height()) continue;
        const unsigned char* bits = bm.buffer + static_cast<long>(row) * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col) {
          const int px = penX + g->bitmap_left + static_cast<int>(col);
          if (px < 0 || px >= work.Width()) continue;
          // Monochrome bitmaps pack eight pixels to a byte, leftmost in the highest bit; other
          // bitmaps are cut at half intensity.
          const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (bits[col / 8] >> (7 - col % 8)) & 1
                                                              : bits[col] >= 128;
          // Pixels are only ever set, so overlapping characters merge and the caller must supply a
          // cleared picture.
          if (on) work.Row(py)[px] = 255;
        }
      }
      // FreeType gives the advance in 1/64 pixel.
      penX += static_cast<int>(g->advance.x >> 6);
    }
  }

 private:
  FT_Library library_;
  FT_Face face_;
};

// Owns a fontconfig pattern, so each early return in MatchFontFile releases it.
struct TFcPattern {
  explicit TFcPattern(FcPattern* p) : pattern(p) {}
  ~TFcPattern() {
    if (pattern != nullptr) FcPatternDestroy(pattern);
  }
  TFcPattern(const TFcPattern&) = delete;
  TFcPattern& operator=(const TFcPattern&) = delete;
  FcPattern* pattern;
};

}  // namespace

TFontFile MatchFontFile(const std::string& family) {
  TFontFile found;
  if (FcInit() == FcFalse) return found;
  TFcPattern query(FcPatternCreate());
  FcPatternAddString(query.pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(query.pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  // Both substitutions must run before the match: they apply the configured rules and fill in the
  // defaults that FcFontMatch expects.
  FcConfigSubstitute(nullptr, query.pattern, FcMatchPattern);
  FcDefaultSubstitute(query.pattern);
  FcResult result = FcResultNoMatch;
  // fontconfig returns the nearest font, which may be of quite another family, so a match alone
  // does not prove Japanese coverage.
  TFcPattern match(FcFontMatch(nullptr, query.pattern, &result));
  if (match.pattern == nullptr) return found;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.pattern, FC_FILE, 0, &file) != FcResultMatch) return found;
  FcLangSet* langs = nullptr;
  found.HasJapanese =
      FcPatternGetLangSet(match.pattern, FC_LANG, 0, &langs) == FcResultMatch &&
      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
  // The string belongs to the match pattern and is copied before that pattern is destroyed.
  found.File = reinterpret_cast<const char*>(file);
  return found;
}

TFontFile MatchJapaneseFontFile(const std::string& family) {
  TFontFile found;
  const bool serif =
      family.find("明朝") != std::string::npos || family.find("Mincho") != std::string::npos;
  for (const std::string& name : {family, std::string(serif ? "serif" : "sans-serif"),
                                  std::string(serif ? "sans-serif" : "serif")}) {
    const TFontFile file = MatchFontFile(name);
    if (file.File.empty()) continue;
    // The first file found stays as the fallback, and only a file with Japanese replaces it.
    if (found.File.empty() || file.HasJapanese) found = file;
    if (file.HasJapanese) break;
  }
  return found;
}

TFontMatch MatchSystemFont(const std::string& family) {
  TFontMatch found;
  const TFontFile file = MatchJapaneseFontFile(family);
  found.File = file.File;
  found.HasJapanese = file.HasJapanese;
  if (found.File.empty()) return found;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return found;
  FT_Face face = nullptr;
  if (FT_New_Face(library, found.File.c_str(), 0, &face) != 0) {
    // No rasteriser owns the library yet, so it is closed by hand. File and HasJapanese stay
    // filled in although Rasteriser is null.
    FT_Done_FreeType(library);
    return found;
  }
  found.Rasteriser = std::make_unique<TFreeTypeRasteriser>(library, face);
  return found;
}

}  // namespace hibiki
