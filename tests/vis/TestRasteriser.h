// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rasteriser that draws every character as a plain shape: a frame half as wide
// as the line for ASCII, as wide as the line otherwise, with a bar across the
// middle three rows thick. It records what it was asked to draw.

#include <string>
#include <vector>

#include "gfx/GlyphRasteriser.h"

namespace hibiki::test {

class TTestRasteriser final : public IGlyphRasteriser {
 public:
  struct Call {
    std::string Text;
    int Y;
    int Height;
  };

  void DrawText(TGreyPicture& work, int x, int y, int height, std::string_view utf8) override {
    calls.push_back({std::string(utf8), y, height});
    int pen = x;
    for (size_t i = 0; i < utf8.size();) {
      const auto b = static_cast<uint8_t>(utf8[i]);
      const bool ascii = b < 0x80;
      i += ascii ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
      const int w = ascii ? height / 2 : height;
      for (int py = y + 2; py < y + height - 2 && py < work.Height(); ++py)
        for (int px = pen + 2; px < pen + w - 2 && px < work.Width(); ++px) {
          const bool edge =
              py == y + 2 || py == y + height - 3 || px == pen + 2 || px == pen + w - 3;
          const bool bar = py >= y + height / 2 - 1 && py <= y + height / 2 + 1;
          if (edge || bar || (ascii && b == 'X' && (px - pen) == (py - y))) work.Row(py)[px] = 255;
        }
      pen += w;
    }
  }

  std::vector<Call> calls;
};

inline TFontMatch TestFont(bool japanese = true) {
  TFontMatch m;
  m.Rasteriser = std::make_unique<TTestRasteriser>();
  m.HasJapanese = japanese;
  m.File = "test";
  return m;
}

}  // namespace hibiki::test
