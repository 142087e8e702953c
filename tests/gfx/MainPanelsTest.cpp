// SPDX-License-Identifier: GPL-3.0-or-later
// The file list rows drawn in the skin's colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/MainPanels.h"

namespace hibiki {
namespace {

// Captions are measured, whatever their text: the large face when it fits, then
// the small one, then two small lines split at a space, and only a caption that
// fits none of these is narrowed.
TEST(MainPanels, CaptionsTakeTheLargestLayoutThatFits) {
  using F = TCaptionFace;
  struct Case {
    const char* caption;
    int room, height;
    TCaptionFit fit;
  } cases[] = {
      {"PLAY", 46, 16, {F::Large, {"PLAY"}, false}},
      {"Network", 46, 16, {F::Small, {"Network"}, false}},             // 56 large, 35 small
      {"MODE ALL", 54, 16, {F::Small, {"MODE ALL"}, false}},           // 64 large, 40 small
      {"MODE Random", 54, 16, {F::Small, {"MODE", "Random"}, false}},  // 55 small
      {"MODE All Repeat", 54, 16, {F::Small, {"MODE All", "Repeat"}, false}},
      {"MODE Random", 54, 8, {F::Small, {"MODE Random"}, true}},     // no room for two lines
      {"Verbindungen", 46, 16, {F::Small, {"Verbindungen"}, true}},  // one long word
      {"A Superlongword", 46, 16, {F::Small, {"A Superlongword"}, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitCaption(c.caption, c.room, c.height), c.fit) << c.caption;
}

TEST(MainPanels, ListRowsTakeTheSkinsColoursByState) {
  TCSkin skin;
  constexpr int kWidth = 40, kRow = 10;
  TPicture list(kWidth + 5, 4 * kRow);
  std::vector<std::string> drawn;
  const TTextDrawer text = [&](TPicture& part, int, int, uint32_t colour, const std::string& t) {
    drawn.push_back(t);
    part.SetColour(0, 0, colour);  // where the text starts
  };
  const std::vector<TListRowFace> rows = {
      {"drive", TListRowKind::Drive, true, false},
      {"song", TListRowKind::File, false, true},
      {"folder", TListRowKind::Folder, false, false},
  };
  DrawListRows(list, kWidth, kRow, 7, rows, skin, text);
  EXPECT_EQ(list.ColourAt(20, 3), skin.Grid.SelectBG);
  EXPECT_EQ(list.ColourAt(20, kRow + 3), skin.Grid.PlayBG);
  EXPECT_EQ(list.ColourAt(20, 2 * kRow + 3), skin.Grid.BG);
  EXPECT_EQ(list.ColourAt(20, 3 * kRow + 3), skin.Grid.BG);  // below the last row
  // Text 2 right and 1 down in the kind's colour.
  EXPECT_EQ(list.ColourAt(2, 1), skin.Grid.Drive);
  EXPECT_EQ(list.ColourAt(2, kRow + 1), skin.Grid.File);
  EXPECT_EQ(list.ColourAt(2, 2 * kRow + 1), skin.Grid.Dir);
  EXPECT_EQ(drawn, (std::vector<std::string>{"drive", "song", "folder"}));
  // Row 7 (odd) has a solid bottom line, row 8 a dotted one.
  EXPECT_EQ(list.ColourAt(1, kRow - 1), skin.Grid.Line);
  EXPECT_EQ(list.ColourAt(1, 2 * kRow - 1), skin.Grid.PlayBG);
  EXPECT_EQ(list.ColourAt(2, 2 * kRow - 1), skin.Grid.Line);
  // Nothing right of the rows' width.
  EXPECT_EQ(list.ColourAt(kWidth + 2, 3), 0u);
}

}  // namespace
}  // namespace hibiki
