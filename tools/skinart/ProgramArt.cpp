// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "ArtFiles.h"
#include "Palette.h"
#include "Shapes.h"
#include "SkinArt.h"
#include "gfx/Drawing.h"

namespace hibiki::art {
namespace {

// Computes the program's small pictures from formulas and writes them with the two font sheets it
// is given. The colour maps evaluate Hsv for each pixel or row, while the button and pointer are
// built from shapes. WriteProgramPictures runs it all, and each picture is drawn just before it is
// saved.
uint32_t Hsv(double h, double s, double v) {
  // Wraps a hue of 1.0 back to 0 and splits the circle into six sectors, with f the position
  // inside one. For h = 0.5, s = 1, v = 1 the sector is 3 with f = 0, which gives red 0 and green
  // and blue 1: cyan. The hue must not be negative.
  h = std::fmod(h, 1.0) * 6;
  const int i = static_cast<int>(h);
  const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = v, g = t, b = p;
  switch (i) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
  }
  return Rgb(static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255));
}

// Hue across, saturation falling downwards.
TPicture HsvMap() {
  // Dividing by the full size means the right edge stops short of wrapping to red, and the bottom
  // row keeps a saturation of 1/64.
  TPicture p(256, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) p.SetColour(x, y, Hsv(x / 256.0, 1 - y / 64.0, 1));
  return p;
}

TPicture HueBar() {
  TPicture p(16, 256);
  for (int y = 0; y < 256; ++y) FillRect(p, {0, y, 16, y + 1}, Hsv(y / 256.0, 1, 1));
  return p;
}

// The picker's round button; pure green is transparent.
TPicture PickButton() {
  TPicture p(20, 20, Rgb(0, 255, 0));
  // Used as a hard cut-out: pixels at least half covered take the gradient, the rest keep the
  // green. The ring and the centre dot are painted over it afterwards.
  const TGreyPicture disc = Mask(20, 20, Circle(10, 10, 8.5));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (disc.At(x, y) >= 128)
        p.SetColour(x, y, Mix(palette::kLineLight, palette::kDeep, y / 19.0));
  Paint(p, 0, 0, Mask(20, 20, Minus(Circle(10, 10, 8.5), Circle(10, 10, 7.4))), palette::kBright);
  Paint(p, 0, 0, Mask(20, 20, Circle(10, 10, 3)), palette::kWhite);
  return p;
}

// An arrow pointer: white with a dark outline, hot spot at its tip.
void Cursor(const std::string& path) {
  const Shape arrow = Polygon(
      {{0.5, 0.5}, {0.5, 17.5}, {4.6, 13.6}, {7.4, 20.2}, {10, 19.1}, {7.3, 12.6}, {12.8, 12.6}});
  TPicture colour(32, 32);
  TGreyPicture alpha(32, 32);
  // Tests the pixel's centre. Neighbours left of or above the picture count as outside, so the
  // arrow gets its outline there too.
  auto in = [&](int x, int y) { return x >= 0 && y >= 0 && arrow(x + 0.5, y + 0.5); };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (!in(x, y)) continue;
      // A pixel is outline when one of its four direct neighbours lies outside the arrow, which
      // makes a border one pixel wide.
      const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
      colour.SetColour(x, y, edge ? palette::kInk : palette::kWhite);
      alpha.Row(y)[x] = 255;
    }
  // The tip at (0.5, 0.5) is the centre of pixel (0, 0), hence the hot spot.
  WriteCursor(path, colour, alpha, 0, 0);
}

}  // namespace

void WriteProgramPictures(const std::string& folder, const TGreyPicture& ank,
                          const TGreyPicture& small) {
  // The folder must already exist. A failed save throws, so the files after it are not written.
  const std::string f = folder + "/";
  WriteGreyBmp(f + "X68kAnkFont.bmp", ank);
  WriteGreyBmp(f + "SmallFont.bmp", small);
  WriteBmp(f + "HSVMap.bmp", HsvMap());
  WriteBmp(f + "PickHBar.bmp", HueBar());
  WriteBmp(f + "PickBtn.bmp", PickButton());
  Cursor(f + "Hibiki.cur");
}

}  // namespace hibiki::art
