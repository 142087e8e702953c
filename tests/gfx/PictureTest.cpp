// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "gfx/Picture.h"

namespace hibiki {
namespace {

// Checks the blending arithmetic and the clipping of fills and copies on pictures small enough to
// work out by hand.
TEST(Blend, AlphaWeighsBaseAgainstOverlay) {
  struct Case {
    uint8_t base, over, alpha, want;
  };
  // Alpha 128 is a case of its own: the general formula would give (200 * 127 + 100 * 128) / 255 =
  // 149, while adding the halves gives 150.
  const Case cases[] = {
      {200, 100, 0, 200},   {200, 100, 255, 100},
      {200, 100, 128, 150}, {200, 100, 64, 174},  // (200 * 191 + 100 * 64) / 255
      {201, 99, 128, 149},                        // each halved before adding: 100 + 49
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlendChannel(c.base, c.over, c.alpha), c.want) << int(c.alpha);
}

TEST(Blend, FillBlendTouchesOnlyTheClippedRectangle) {
  TPicture p(4, 3, RGBColour(200, 200, 200));
  // Only columns 2 and 3 of rows 1 and 2 lie inside the picture. There red becomes 100 + 50 and
  // the others 100 + 0.
  FillBlend(p, {2, 1, 9, 9}, RGBColour(100, 0, 0), 128);
  EXPECT_EQ(p.ColourAt(1, 1), RGBColour(200, 200, 200));
  EXPECT_EQ(p.ColourAt(2, 0), RGBColour(200, 200, 200));
  EXPECT_EQ(p.ColourAt(3, 2), RGBColour(150, 100, 100));
  // Pixels are stored blue, green, red.
  EXPECT_EQ(p.Pixel(3, 2)[2], 150);
  const TPicture before = p;
  FillBlend(p, p.Bounds(), RGBColour(1, 2, 3), 0);
  EXPECT_EQ(p, before);
}

TEST(Picture, CopyFromClipsSourceAndDestination) {
  TPicture from(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) from.SetColour(x, y, RGBColour(x * 10 + y, 0, 0));
  TPicture to(3, 3, RGBColour(0, 0, 255));
  // Cutting the source column must not shift the rest: source column 0 still lands at x = 2, and
  // column 1 would land at 3, outside.
  to.CopyFrom(from, {-1, 0, 3, 2}, 1, 1);  // the column left of the source is cut
  EXPECT_EQ(to.ColourAt(1, 1), RGBColour(0, 0, 255));
  EXPECT_EQ(to.ColourAt(2, 1), RGBColour(0, 0, 0));
  EXPECT_EQ(to.ColourAt(2, 2), RGBColour(1, 0, 0));
  to.CopyFrom(from, from.Bounds(), 5, 5);  // wholly outside: nothing
  EXPECT_EQ(to.ColourAt(0, 0), RGBColour(0, 0, 255));
}

}  // namespace
}  // namespace hibiki
