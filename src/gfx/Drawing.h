// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing helpers shared by the composed pictures: frames, mask blending, the
// compact clock text and fitting a window to the screen.

#include <cstdint>
#include <string>

#include "gfx/Picture.h"

namespace hibiki {

// A two-colour frame: the outline of (0,0)-(w-2,h-2) in the mask colour, then the
// outline of (1,1)-(w-1,h-1) in the bright colour.
void DrawFrame(TPicture& picture, uint32_t bright, uint32_t mask);
// The same inside a rectangle of the picture.
void DrawFrame(TPicture& picture, const TRect& rect, uint32_t bright, uint32_t mask);
// The outline of a rectangle in one colour (clipped).
void DrawOutline(TPicture& picture, const TRect& rect, uint32_t colour);

// Lays a colour over the picture at (x, y) through an 8-bit mask whose values are
// the alphas; the pixels under the mask come from base (the same size as picture),
// or from the picture itself when base is null.
void BlendMask(TPicture& picture, int x, int y, const TGreyPicture& mask, const TRect& maskRect,
               uint32_t colour, const TPicture* base = nullptr);

// Minutes and seconds of n half-seconds as "MM:SS" (minutes modulo 100); for odd n
// the ":" is a blank, so the colon blinks.
std::string FormatHalfSeconds(int64_t n);

// A window rectangle shrunk to the screen (whose lowest 24 rows are left free)
// and moved inside it, left and top not below 0.
TRect ClampToScreen(int screenWidth, int screenHeight, const TRect& rect);

}  // namespace hibiki
