// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "gfx/GridScroll.h"
#include "util/PlainUiHost.h"

namespace hibiki {
namespace {

// Checks a list's scroll bar, from the arithmetic of its thumb to its drawing and mouse handling.
// The first test calls ThumbGeometry on bare numbers; the others attach a TGridScroll to a fake
// list that just stores its metrics. The bar takes the row counts from the list and moves it
// through SetTopRow, so most results are read from the list's top row. Solid-coloured pictures
// show which part was drawn at a given pixel, and the host's RunFor lets the repeat timer fire.
TEST(GridScrollGeometry, Thumb) {
  // The metrics are height, fixed rows, row count, visible rows and top row. Position counts from
  // the start of the track, not of the bar.
  struct Case {
    TGridMetrics m;
    int position, size;
  };
  // The two 14-pixel buttons leave a track of 300 - 28 = 272. With 100 rows, 20 visible and top
  // row 40, the size is 20 * 272 / 100 = 54 and the position 40 * 272 / 100 = 108, both rounded
  // down. At top row 990 the position would be 269, but an 8-pixel thumb must end by 272, hence
  // 264.
  const Case cases[] = {
      {{300, 0, 1000, 20, 0}, 0, 8},      // 20 * 272 / 1000 = 5, raised to 8
      {{300, 0, 1000, 20, 990}, 264, 8},  // held inside the track
      {{300, 0, 100, 20, 40}, 108, 54},
      {{300, 1, 101, 20, 1}, 0, 54},  // fixed rows are not scrolled
      {{300, 0, 15, 20, 0}, 0, 0},    // every row fits: no thumb
      {{300, 0, 20, 20, 0}, 0, 0},
      {{43, 0, 1000, 20, 0}, 0, 0},  // track shorter than 16
      {{44, 0, 1000, 20, 0}, 0, 8},
      {{300, 0, 1000, 0, 0}, 0, 0},  // nothing visible
      {{0, 0, 1000, 20, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    const TThumb t = ThumbGeometry(c.m);
    EXPECT_EQ(t.Position, c.position) << c.m.Height << " " << c.m.RowCount << " " << c.m.TopRow;
    EXPECT_EQ(t.Size, c.size) << c.m.Height << " " << c.m.RowCount << " " << c.m.TopRow;
  }
}

class FakeList : public IScrollableList {
 public:
  TGridMetrics metrics;
  bool ownBarHidden = false;
  TGridMetrics Metrics() const override { return metrics; }
  // Stores any row without a range check, so the limits seen in the tests are the bar's own.
  void SetTopRow(int row) override { metrics.TopRow = row; }
  void HideOwnScrollBar() override { ownBarHidden = true; }
};

// Every part has its own colour. At the default alpha of 255 the thumb's colours appear unmixed,
// which the drawing test relies on.
std::shared_ptr<const TGridScrollPictures> Pictures(uint8_t alpha = 255) {
  auto p = std::make_shared<TGridScrollPictures>();
  p->Track = TPicture(14, 4, RGBColour(10, 10, 10));
  p->GripTop = TPicture(14, 2, RGBColour(200, 0, 0));
  p->GripMiddle = TPicture(14, 2, RGBColour(0, 200, 0));
  p->GripBottom = TPicture(14, 2, RGBColour(0, 0, 200));
  p->Up = TPicture(14, 14, RGBColour(255, 255, 0));
  p->Down = TPicture(14, 14, RGBColour(0, 255, 255));
  p->GripAlpha = alpha;
  return p;
}

class GridScrollBar : public ::testing::Test {
 protected:
  // The metrics are set before the bar attaches, because its first picture is made from them. A
  // second call replaces the bar.
  void Attach(TGridMetrics m, uint8_t alpha = 255) {
    list.metrics = m;
    bar = std::make_unique<TGridScroll>(host, Pictures(alpha));
    bar->Attach(list);
  }
  // The bar is declared last and so destroyed first, while the host and list it uses still exist.
  PlainUiHost host;
  FakeList list;
  std::unique_ptr<TGridScroll> bar;
};

TEST_F(GridScrollBar, DrawsButtonsTrackAndThumb) {
  Attach({100, 0, 100, 20, 0});
  EXPECT_TRUE(list.ownBarHidden);
  const TPicture& img = bar->Image();
  ASSERT_EQ(img.Width(), 14);
  ASSERT_EQ(img.Height(), 100);
  EXPECT_EQ(img.ColourAt(5, 0), RGBColour(255, 255, 0));
  EXPECT_EQ(img.ColourAt(5, 99), RGBColour(0, 255, 255));
  // Thumb of 72 * 20 / 100 = 14 rows from y = 14: top, middle rows, bottom.
  EXPECT_EQ(img.ColourAt(5, 14), RGBColour(200, 0, 0));
  // The thumb covers y = 14 to 27: two rows of top, ten of middle from 16 to 25, two of bottom.
  // The track shows again at 28.
  EXPECT_EQ(img.ColourAt(5, 16), RGBColour(0, 200, 0));
  EXPECT_EQ(img.ColourAt(5, 27), RGBColour(0, 0, 200));
  EXPECT_EQ(img.ColourAt(5, 28), RGBColour(10, 10, 10));
}

TEST_F(GridScrollBar, ThumbAlphaWeighsOver256) {
  // The weights are 127 and 128, and each product is rounded down before adding. Green and blue
  // are 0 in the thumb, so just the track's 4 remains.
  Attach({100, 0, 100, 20, 0}, 128);
  // (127 * 10) / 256 + (128 * 200) / 256 = 4 + 100
  EXPECT_EQ(bar->Image().ColourAt(5, 14), RGBColour(104, 4, 4));
}

TEST_F(GridScrollBar, ShortBarsLoseThumbAndButtons) {
  // 43 - 28 leaves a track of 15, below the 16 a thumb needs, yet the buttons are still drawn.
  Attach({43, 0, 1000, 20, 0});
  EXPECT_EQ(bar->Thumb().Size, 0);
  EXPECT_EQ(bar->Image().ColourAt(5, 0), RGBColour(255, 255, 0));
  // At 28 the buttons would fill the whole bar, so they go too and the track covers every row.
  Attach({28, 0, 1000, 20, 0});
  for (int y = 0; y < 28; ++y) EXPECT_EQ(bar->Image().ColourAt(5, y), RGBColour(10, 10, 10)) << y;
}

TEST_F(GridScrollBar, MenuMovesTheListWithinItsRows) {
  Attach({300, 0, 50, 20, 10});
  struct Case {
    TScrollMenuItem item;
    int want;
  };
  // Each command starts from the row the last one left. The highest top row is 50 - 20 = 30, so
  // ScrollDown stays there; later PageUp from 9 would give -11 and stops at 0.
  const Case cases[] = {{TScrollMenuItem::Bottom, 30}, {TScrollMenuItem::ScrollDown, 30},
                        {TScrollMenuItem::PageUp, 10}, {TScrollMenuItem::ScrollUp, 9},
                        {TScrollMenuItem::PageUp, 0},  {TScrollMenuItem::PageDown, 20},
                        {TScrollMenuItem::Top, 0}};
  for (const Case& c : cases) {
    bar->MenuCommand(c.item);
    EXPECT_EQ(list.metrics.TopRow, c.want) << static_cast<int>(c.item);
    EXPECT_EQ(bar->Metrics().TopRow, c.want);
  }
}

TEST_F(GridScrollBar, DraggingMapsTheTrackOntoTheRows) {
  Attach({300, 0, 1000, 20, 0});
  EXPECT_FALSE(bar->MouseDown(TScrollButton::Left, 16));  // on the thumb (0..8)
  ASSERT_TRUE(bar->Dragging());
  // 136 of 272 track pixels is half, so the top row becomes 136 * 1000 / 272 = 500. The distance
  // counts from the press, so the thumb does not jump to the pointer.
  bar->MouseMove(16 + 136);  // half the track further
  EXPECT_EQ(list.metrics.TopRow, 500);
  // Far beyond the bar, the row stops at 1000 - 20 = 980, the last full page.
  bar->MouseMove(5000);
  EXPECT_EQ(list.metrics.TopRow, 980);
  bar->MouseUp();
  EXPECT_FALSE(bar->Dragging());
  bar->MouseMove(16);
  EXPECT_EQ(list.metrics.TopRow, 980);
}

TEST_F(GridScrollBar, PressesPageAndRepeat) {
  Attach({300, 0, 1000, 20, 0});
  // A true result tells the caller to show the menu; the press itself does not scroll.
  EXPECT_TRUE(bar->MouseDown(TScrollButton::Right, 100));  // the menu
  EXPECT_EQ(list.metrics.TopRow, 0);
  bar->MouseDown(TScrollButton::Left, 200);  // below the thumb: a page down
  EXPECT_EQ(list.metrics.TopRow, 20);
  bar->MouseUp();
  // The press moves one row at once, from 20 to 21, before any timer runs.
  bar->MouseDown(TScrollButton::Left, 299);  // the down button
  EXPECT_EQ(list.metrics.TopRow, 21);
  // Repeats fall due at 320, 352, 384 and 416 ms, but the check asks for just one, so late timers
  // do not fail it.
  host.RunFor(420);  // first repeat after 320 ms, then every 32 ms
  bar->MouseUp();
  const int repeated = list.metrics.TopRow;
  EXPECT_GE(repeated, 22);
  // Long enough for three more repeats, so an unchanged row shows that the release stopped the
  // timer.
  host.RunFor(100);
  EXPECT_EQ(list.metrics.TopRow, repeated);
}

}  // namespace
}  // namespace hibiki
