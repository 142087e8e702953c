// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line segments of the Wave and Line spectrum modes, clipped to a margin of two
// pixels inside the area; plain or antialiased over a base picture.

#include <cstdint>

#include "gfx/Picture.h"

namespace hibiki {

// Draws the segment (x0, y0)-(x1, y1) into area. Plain lines set the pixels to
// the colour. Antialiased lines also blend the colour into the two neighbours
// across the stepped axis; the blend is taken over base (the area itself or its
// background picture, of the same size).
void DrawSegment(TPicture& area, int x0, int y0, int x1, int y1, uint32_t colour, bool antialias,
                 const TPicture& base);

}  // namespace hibiki
