// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files the art builder writes and reads: BMP pictures (24-bit, and 8-bit with a
// grey palette), the cursor file, and BDF bitmap fonts.

#include <string>
#include <vector>

#include "gfx/Picture.h"

namespace hibiki::art {

void WriteBmp(const std::string& path, const TPicture& picture);
void WriteGreyBmp(const std::string& path, const TGreyPicture& picture);
// A 32 x 32 cursor (.cur, 32-bit pixels with an AND mask); pixels of alpha 0 are
// transparent. Hot spot at (hotX, hotY).
void WriteCursor(const std::string& path, const TPicture& colour, const TGreyPicture& alpha,
                 int hotX, int hotY);

// A glyph sheet from a BDF font: cells of cellWidth x cellHeight for the characters
// first..last, glyph of c at x = (c - first) * cellWidth; set pixels are 255.
TGreyPicture GlyphSheetFromBdf(const std::string& bdfPath, int cellWidth, int cellHeight, int first,
                               int last);

}  // namespace hibiki::art
