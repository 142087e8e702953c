// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/SegmentLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace hibiki {

namespace {

// Draws a line segment by stepping pixel by pixel along its longer axis while a float follows the
// other coordinate. DrawSegment first clamps the ends into the margin, then takes a flat, a
// shallow or a steep loop. Put writes the core pixel, and PutBlend mixes the colour over base for
// the two neighbours. Each loop stops before the end with the larger stepped coordinate.
void Put(TPicture& area, int x, int y, uint32_t colour) { area.SetColour(x, y, colour); }

void PutBlend(TPicture& area, const TPicture& base, int x, int y, uint32_t colour, int alpha) {
  uint8_t pixel[3];
  const uint8_t* from = base.Pixel(x, y);
  pixel[0] = from[0];
  pixel[1] = from[1];
  pixel[2] = from[2];
  BlendPixel(pixel, colour, static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
  uint8_t* to = area.Pixel(x, y);
  to[0] = pixel[0];
  to[1] = pixel[1];
  to[2] = pixel[2];
}

// The minor coordinate's pixel and its fraction in 0..255.
std::pair<int, int> Split(float value) {
  // Truncation equals rounding down here, as the clamped coordinates are positive: 10.5 gives
  // pixel 10 and fraction 127.
  const int m = static_cast<int>(value);
  const int f = static_cast<int>((value - static_cast<float>(m)) * 255.0f);
  return {m, f};
}

}  // namespace

void DrawSegment(TPicture& area, int x0, int y0, int x1, int y1, uint32_t colour, bool antialias,
                 const TPicture& base) {
  const int w = area.Width() - 1;
  const int h = area.Height() - 1;
  // The margin leaves room for the neighbours at m - 1 and m + 1. Ends are clamped without
  // adjusting the slope.
  x0 = std::max(x0, 2);
  x1 = std::min(x1, w - 2);
  y0 = std::clamp(y0, 2, h - 2);
  y1 = std::clamp(y1, 2, h - 2);
  // Segments must run from left to right; vertical or reversed ones draw nothing. Past this point
  // x1 - x0 is positive, so the shallow loop's division is defined.
  if (x1 <= x0) return;

  if (y0 == y1) {
    for (int x = x0; x < x1; ++x) {
      Put(area, x, y0, colour);
      // Matches the shallow loop at fraction 0, where the upper neighbour gets full alpha and the
      // lower one none.
      if (antialias) Put(area, x, y0 - 1, colour);
    }
    return;
  }
  if (std::abs(y1 - y0) < x1 - x0) {
    float y = static_cast<float>(y0);
    const float step = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
    for (int x = x0; x < x1; ++x, y += step) {
      const auto [m, f] = Split(y);
      Put(area, x, m, colour);
      if (antialias) {
        PutBlend(area, base, x, m - 1, colour, 255 - f);
        PutBlend(area, base, x, m + 1, colour, f);
      }
    }
    return;
  }
  // The steep loop counts y upwards, so the ends swap together; x may then run to the left.
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  float x = static_cast<float>(x0);
  const float step = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
  for (int y = y0; y < y1; ++y, x += step) {
    const auto [m, f] = Split(x);
    Put(area, m, y, colour);
    if (antialias) {
      PutBlend(area, base, m - 1, y, colour, 255 - f);
      PutBlend(area, base, m + 1, y, colour, f);
    }
  }
}

}  // namespace hibiki
