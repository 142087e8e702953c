// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/Drawing.h"

#include <algorithm>
#include <cstdio>

namespace hibiki {

void DrawOutline(TPicture& picture, const TRect& rect, uint32_t colour) {
  if (rect.Empty()) return;
  auto put = [&](int x, int y) {
    // Each point is clipped by itself, so a rectangle partly outside the picture still shows the
    // parts of its edges that lie inside.
    if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height())
      picture.SetColour(x, y, colour);
  };
  for (int x = rect.Left; x < rect.Right; ++x) {
    put(x, rect.Top);
    // Right and Bottom are exclusive, so the last row and column drawn are one less.
    put(x, rect.Bottom - 1);
  }
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    put(rect.Left, y);
    put(rect.Right - 1, y);
  }
}

void DrawFrame(TPicture& picture, const TRect& rect, uint32_t bright, uint32_t mask) {
  DrawOutline(picture, {rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1}, mask);
  // In a 10 by 10 rectangle the two outlines share the points (8,1) and (1,8). Drawn second, the
  // bright colour wins there.
  DrawOutline(picture, {rect.Left + 1, rect.Top + 1, rect.Right, rect.Bottom}, bright);
}

void DrawFrame(TPicture& picture, uint32_t bright, uint32_t mask) {
  DrawFrame(picture, picture.Bounds(), bright, mask);
}

void BlendMask(TPicture& picture, int x, int y, const TGreyPicture& mask, const TRect& maskRect,
               uint32_t colour, const TPicture* base) {
  const TRect m = ClipTo(maskRect, mask.Width(), mask.Height());
  for (int my = m.Top; my < m.Bottom; ++my) {
    const int py = y + my - m.Top;
    if (py < 0 || py >= picture.Height()) continue;
    for (int mx = m.Left; mx < m.Right; ++mx) {
      const int px = x + mx - m.Left;
      if (px < 0 || px >= picture.Width()) continue;
      uint8_t* p = picture.Pixel(px, py);
      // The base is copied back even where the mask is 0, so drawing again replaces the earlier
      // text and does not blend on top of it.
      if (base) {
        const uint8_t* b = base->Pixel(px, py);
        p[0] = b[0];
        p[1] = b[1];
        p[2] = b[2];
      }
      BlendPixel(p, colour, mask.At(mx, my));
    }
  }
}

std::string FormatHalfSeconds(int64_t n) {
  if (n < 0) n = 0;
  const int64_t seconds = n / 2;
  char text[8];
  // For n = 125, seconds is 62 and the text is "01 02". Minutes modulo 100 keep it at five
  // characters, which fit the buffer.
  std::snprintf(text, sizeof text, "%02d%c%02d", static_cast<int>(seconds / 60 % 100),
                n % 2 ? ' ' : ':', static_cast<int>(seconds % 60));
  return text;
}

TRect ClampToScreen(int screenWidth, int screenHeight, const TRect& rect) {
  const int usableHeight = std::max(screenHeight - 24, 0);
  // std::clamp needs an upper bound not below the lower one, hence the inner max for a negative
  // screen size.
  const int w = std::clamp(rect.Width(), 0, std::max(screenWidth, 0));
  const int h = std::clamp(rect.Height(), 0, usableHeight);
  // The far edge is fitted first, then 0 wins: on a screen 800 wide, a window 200 wide at 700
  // moves to 600, and one at -50 moves to 0.
  const int left = std::max(std::min(rect.Left, screenWidth - w), 0);
  const int top = std::max(std::min(rect.Top, usableHeight - h), 0);
  return {left, top, left + w, top + h};
}

}  // namespace hibiki
