// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/Picture.h"

#include <algorithm>
#include <cstring>

namespace hibiki {

// Stores pictures as tightly packed bytes and does the clipped filling, copying and blending on
// them. SetSize fixes the dimensions and the buffer together, and the pixel accessors compute
// offsets from them without a bounds check. ClipTo is therefore the common step that FillBlend and
// CopyFrom take before they touch pixels, while callers of ColourAt and SetColour must stay inside
// the picture themselves.
TPicture::TPicture(int width, int height, uint32_t colour) {
  SetSize(width, height);
  Fill(colour);
}

void TPicture::SetSize(int width, int height) {
  // Negative sizes become 0, giving an empty picture. The old pixels are dropped even if the size
  // is unchanged.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bytes_.assign(static_cast<size_t>(width_) * height_ * 3, 0);
}

uint32_t TPicture::ColourAt(int x, int y) const {
  const uint8_t* p = Pixel(x, y);
  return RGBColour(p[2], p[1], p[0]);
}

void TPicture::SetColour(int x, int y, uint32_t colour) {
  uint8_t* p = Pixel(x, y);
  p[0] = BlueOf(colour);
  p[1] = GreenOf(colour);
  p[2] = RedOf(colour);
}

void TPicture::Fill(uint32_t colour) {
  for (size_t i = 0; i + 2 < bytes_.size(); i += 3) {
    bytes_[i] = BlueOf(colour);
    bytes_[i + 1] = GreenOf(colour);
    bytes_[i + 2] = RedOf(colour);
  }
}

TRect ClipTo(const TRect& rect, int width, int height) {
  TRect r;
  r.Left = std::clamp(rect.Left, 0, width);
  r.Top = std::clamp(rect.Top, 0, height);
  // Clamped from the new Left, so an inverted or outside rectangle comes out empty, never with a
  // negative width.
  r.Right = std::clamp(rect.Right, r.Left, width);
  r.Bottom = std::clamp(rect.Bottom, r.Top, height);
  return r;
}

void TPicture::CopyFrom(const TPicture& from, const TRect& src, int x, int y) {
  TRect s = ClipTo(src, from.Width(), from.Height());
  // Shift the destination with whatever the clip cut from the source's left/top.
  x += s.Left - src.Left;
  y += s.Top - src.Top;
  if (x < 0) {
    // x is negative, so this moves the source right by the columns lost: x = -4 skips four and
    // starts at 0.
    s.Left -= x;
    x = 0;
  }
  if (y < 0) {
    s.Top -= y;
    y = 0;
  }
  const int w = std::min(s.Width(), width_ - x);
  const int h = std::min(s.Height(), height_ - y);
  // Also catches a source used up by the shifts above and a destination beyond the right or bottom
  // edge.
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row)
    std::memmove(Pixel(x, y + row), from.Pixel(s.Left, s.Top + row), static_cast<size_t>(w) * 3);
}

TGreyPicture::TGreyPicture(int width, int height, uint8_t value) {
  SetSize(width, height);
  std::fill(bytes_.begin(), bytes_.end(), value);
}

void TGreyPicture::SetSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bytes_.assign(static_cast<size_t>(width_) * height_, 0);
}

void FillBlend(TPicture& picture, const TRect& rect, uint32_t colour, uint8_t alpha) {
  if (alpha == 0) return;
  const TRect r = ClipTo(rect, picture.Width(), picture.Height());
  for (int y = r.Top; y < r.Bottom; ++y) {
    uint8_t* p = picture.Pixel(r.Left, y);
    for (int x = r.Left; x < r.Right; ++x, p += 3) BlendPixel(p, colour, alpha);
  }
}

}  // namespace hibiki
