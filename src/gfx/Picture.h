// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Off-screen pictures the display is composed of, drawn by core code and only
// copied by a window: 24-bit pictures (three bytes per pixel in the order blue,
// green, red, rows top to bottom without padding) and 8-bit pictures (glyph
// sheets and alpha masks). Colours are 0x00BBGGRR integers.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hibiki {

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom exclusive
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

constexpr uint32_t RGBColour(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
constexpr uint8_t RedOf(uint32_t c) { return static_cast<uint8_t>(c); }
constexpr uint8_t GreenOf(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t BlueOf(uint32_t c) { return static_cast<uint8_t>(c >> 16); }

class TPicture {
 public:
  TPicture() = default;
  TPicture(int width, int height, uint32_t colour = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Resizes, keeping nothing; the new pixels are black.
  void SetSize(int width, int height);

  uint8_t* Row(int y) { return bytes_.data() + static_cast<size_t>(y) * width_ * 3; }
  const uint8_t* Row(int y) const { return bytes_.data() + static_cast<size_t>(y) * width_ * 3; }
  uint8_t* Pixel(int x, int y) { return Row(y) + x * 3; }
  const uint8_t* Pixel(int x, int y) const { return Row(y) + x * 3; }
  uint32_t ColourAt(int x, int y) const;
  void SetColour(int x, int y, uint32_t colour);

  void Fill(uint32_t colour);
  // Copies the rectangle src of from to (x, y) of this picture, clipped to both.
  void CopyFrom(const TPicture& from, const TRect& src, int x, int y);
  TRect Bounds() const { return {0, 0, width_, height_}; }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  bool operator==(const TPicture& o) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bytes_;
};

class TGreyPicture {
 public:
  TGreyPicture() = default;
  TGreyPicture(int width, int height, uint8_t value = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  void SetSize(int width, int height);
  uint8_t* Row(int y) { return bytes_.data() + static_cast<size_t>(y) * width_; }
  const uint8_t* Row(int y) const { return bytes_.data() + static_cast<size_t>(y) * width_; }
  uint8_t At(int x, int y) const { return Row(y)[x]; }
  TRect Bounds() const { return {0, 0, width_, height_}; }
  bool operator==(const TGreyPicture& o) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bytes_;
};

// One channel of a base under an overlay at alpha 0..255: 0 keeps the base, 128
// halves both, 255 gives the overlay, anything else weighs them over 255.
constexpr uint8_t BlendChannel(uint8_t base, uint8_t over, uint8_t alpha) {
  if (alpha == 0) return base;
  if (alpha == 255) return over;
  if (alpha == 128) return static_cast<uint8_t>(base / 2 + over / 2);
  return static_cast<uint8_t>((base * (255 - alpha) + over * alpha) / 255);
}

// Blends the colour over one pixel (three bytes blue, green, red).
inline void BlendPixel(uint8_t* pixel, uint32_t colour, uint8_t alpha) {
  pixel[0] = BlendChannel(pixel[0], BlueOf(colour), alpha);
  pixel[1] = BlendChannel(pixel[1], GreenOf(colour), alpha);
  pixel[2] = BlendChannel(pixel[2], RedOf(colour), alpha);
}

// Alpha 0: nothing; 255: fills with the colour; else blends every pixel of the
// rectangle (clipped to the picture).
void FillBlend(TPicture& picture, const TRect& rect, uint32_t colour, uint8_t alpha);

// Clips rect to the picture's bounds.
TRect ClipTo(const TRect& rect, int width, int height);

}  // namespace hibiki
