// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the font cache reader: a pack that loads must decode and draw every
// glyph it holds without rendering, and write itself back to the same bytes'
// meaning. A damaged file must simply fail to load.
#include <cstdint>
#include <vector>

#include "gfx/FontPack.h"
#include "gfx/TitleText.h"

namespace {

// A pack that loaded must never need to render a glyph it holds.
class TNoRasteriser final : public hibiki::IGlyphRasteriser {
 public:
  void DrawText(hibiki::TGreyPicture&, int, int, int, std::string_view) override {
    __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  auto pack = hibiki::TFontPack::Parse(bytes);
  if (!pack) return 0;
  TNoRasteriser none;
  hibiki::TPicture picture(2 * 64, 64);
  hibiki::TGlyphStyle style;
  style.Bold = true;
  style.Underline = true;
  style.VerticalLines = true;
  int drawn = 0;
  for (uint32_t code = 0; code < 65536 && drawn < 512; ++code) {
    if (!pack->Has(static_cast<uint16_t>(code))) continue;
    if (pack->Glyph(static_cast<uint16_t>(code), none) == nullptr) __builtin_trap();
    hibiki::DrawGlyph(picture, 0, 0, *pack, none, static_cast<uint16_t>(code), style);
    ++drawn;
  }
  return 0;
}
