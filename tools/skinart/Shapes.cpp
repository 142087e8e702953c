// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/Drawing.h"

namespace hibiki::art {

// Draws by asking a Shape, a function from a point to inside or outside, about points within each
// pixel. The shape builders return such functions, and Union, Minus and Slanted wrap existing
// ones, so a figure costs nothing until Mask samples it into a grey coverage picture. Paint then
// lays a colour through that mask onto a picture. The colour helpers clamp their input, so blends
// and gradients stay within byte range.
TGreyPicture Mask(int width, int height, const Shape& shape, double strength) {
  TGreyPicture mask(width, height);
  constexpr int kSamples = 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int hits = 0;
      // Sixteen points per pixel, at 1/8, 3/8, 5/8 and 7/8 in each direction, give smooth edges.
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
      // With strength 1, 8 hits of 16 give 127.5, rounded to 128. strength must stay within 0..1
      // for the result to fit a byte.
      mask.Row(y)[x] =
          static_cast<uint8_t>(std::lround(255.0 * strength * hits / (kSamples * kSamples)));
    }
  return mask;
}

void Paint(TPicture& picture, int x, int y, const TGreyPicture& mask, uint32_t colour) {
  BlendMask(picture, x, y, mask, mask.Bounds(), colour);
}

// Keeps the larger coverage, so overlapping parts don't add up. from is read at every position of
// into and so must be at least as large.
void Merge(TGreyPicture& into, const TGreyPicture& from) {
  for (int y = 0; y < into.Height(); ++y)
    for (int x = 0; x < into.Width(); ++x) into.Row(y)[x] = std::max(into.At(x, y), from.At(x, y));
}

uint32_t Rgb(int r, int g, int b) {
  // Clamps before narrowing, so 300 becomes 255 instead of wrapping to 44.
  auto c = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  return RGBColour(c(r), c(g), c(b));
}

// Mixes each channel by itself: t = 0 gives a, t = 1 gives b, and 10 to 20 at t = 0.25 gives 12.5,
// rounded to 13.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return Rgb(m(RedOf(a), RedOf(b)), m(GreenOf(a), GreenOf(b)), m(BlueOf(a), BlueOf(b)));
}

void VerticalGradient(TPicture& picture, const TRect& rect, uint32_t top, uint32_t bottom) {
  // Counting steps rather than rows makes the last row exactly bottom. The minimum of 1 avoids a
  // division by zero for a single row, which gets top.
  const int h = std::max(rect.Height() - 1, 1);
  for (int y = rect.Top; y < rect.Bottom; ++y)
    FillRect(picture, {rect.Left, y, rect.Right, y + 1},
             Mix(top, bottom, double(y - rect.Top) / h));
}

void FillRect(TPicture& picture, const TRect& rect, uint32_t colour) {
  FillBlend(picture, rect, colour, 255);
}

Shape RoundRect(double left, double top, double right, double bottom, double radius) {
  return [=](double x, double y) {
    if (x < left || x > right || y < top || y > bottom) return false;
    // Finds the nearest point of the rectangle shrunk by radius, so only the corners are rounded.
    // In a 10 x 10 square with radius 3, (1, 1) is measured from (3, 3): 8 <= 9, inside; (0, 0)
    // gives 18, outside. The radius must not exceed half of either side, or the clamp limits
    // cross.
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}

Shape Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Polygon(std::initializer_list<std::pair<double, double>> points) {
  // Copied because the list's storage may end with the call, while the returned function lives on.
  std::vector<std::pair<double, double>> p(points);
  return [p](double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      const auto [xi, yi] = p[i];
      const auto [xj, yj] = p[j];
      // Counts the edges crossed by a ray going right; an odd number means inside. The first test
      // also rules out horizontal edges, for which the division would be by zero.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  };
}

// A bar of thickness t with pointed ends, for horizontal and vertical lines only: when y0 and y1
// differ, x1 is not used. The half thickness is limited by the distance to the nearer end, so a
// bar from 0 to 10 with t = 2 is 0.5 to each side at 0.5 and 1 at 5.
Shape Segment(double x0, double y0, double x1, double y1, double t) {
  return [=](double x, double y) {
    if (y0 == y1) {  // horizontal
      const double a = std::min(x0, x1), b = std::max(x0, x1);
      if (x < a || x > b) return false;
      return std::abs(y - y0) <= std::min({t / 2, x - a, b - x});
    }
    const double a = std::min(y0, y1), b = std::max(y0, y1);
    if (y < a || y > b) return false;
    return std::abs(x - x0) <= std::min({t / 2, y - a, b - y});
  };
}

// Both shapes are captured by value, so the result doesn't depend on the arguments staying alive.
Shape Union(Shape a, Shape b) {
  return [a, b](double x, double y) { return a(x, y) || b(x, y); };
}

Shape Minus(Shape a, Shape b) {
  return [a, b](double x, double y) { return a(x, y) && !b(x, y); };
}

Shape Slanted(Shape s, double slant, double baseY) {
  // Shifts the point back before asking s. With slant 0.2, ten units above baseY, x = 7 is tested
  // as x = 5, so the figure leans right going up, while points on baseY stay put.
  return [s, slant, baseY](double x, double y) { return s(x - (baseY - y) * slant, y); };
}

}  // namespace hibiki::art
