// SPDX-License-Identifier: GPL-3.0-or-later
// The file list's font: the chosen size sets the rows' height, the whole line
// fits a row, and Japanese comes out of a Latin face too. Through the installed
// fonts; skipped where there are none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/GlyphRasteriser.h"
#include "gfx/ListFont.h"
#include "gfx/Picture.h"

namespace hibiki::test {
namespace {

// The rows of a picture (black background) that hold any ink.
std::pair<int, int> InkRows(const TPicture& picture) {
  int first = -1, last = -1;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.ColourAt(x, y) != 0) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

TEST(ListFont, TheSizeSetsTheRowsAndTheWholeLineFitsARow) {
  struct Case {
    int32_t points;
    int pixels;
  } cases[] = {{8, 11}, {10, 13}, {12, 16}, {20, 27}};
  int previousRow = 0;
  for (const Case& c : cases) {
    TListFont font("ＭＳ ゴシック", c.points);
    if (!font.Ready()) GTEST_SKIP() << "no font installed";
    EXPECT_EQ(font.PixelSize(), c.pixels) << c.points;
    EXPECT_EQ(font.RowHeight(), font.LineHeight() + 2);
    EXPECT_GE(font.LineHeight(), c.pixels) << c.points;
    EXPECT_GT(font.RowHeight(), previousRow) << c.points;
    previousRow = font.RowHeight();

    // A row's text 1 down from its top: every underscore and descender lies
    // above the rule in the row's last pixel row, and the descenders go below
    // the middle of the line.
    for (const std::string text : {"BOM_01.MDX", "_old", "gjpqy"}) {
      TPicture row(200, font.RowHeight() + 8, 0);
      font.Draw(row, 2, 1, 0xFFFFFF, text);
      const auto [first, last] = InkRows(row);
      EXPECT_GE(first, 1) << text << " " << c.points;
      EXPECT_LE(last, font.RowHeight() - 2) << text << " " << c.points;
      EXPECT_GT(last, 1 + font.LineHeight() * 2 / 3) << text << " " << c.points;
    }
  }
}

// Names are drawn from their bytes on disk: a byte of another encoding shows
// as U+FFFD instead of vanishing or swallowing the letters after it.
TEST(ListFont, CodePointsOfNamesThatAreNotAllUtf8) {
  struct Case {
    std::string text;
    std::vector<char32_t> points;
  };
  const Case cases[] = {
      {"Ch\xC3\xA2teau", {U'C', U'h', U'\u00E2', U't', U'e', U'a', U'u'}},
      {"\xF0\x9F\x8E\xB5 \xD0\x96", {U'\U0001F3B5', U' ', U'\u0416'}},
      {"caf\xE9.spc", {U'c', U'a', U'f', U'\uFFFD', U'.', U's', U'p', U'c'}},  // Latin-1
      {"\xE3\x81", {U'\uFFFD', U'\uFFFD'}},                                  // cut short
      {"\x83\x65x", {U'\uFFFD', U'e', U'x'}},                                 // CP932
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8CodePoints(c.text), c.points) << c.text;
}

// Letters code page 932 lacks are drawn as themselves, not as the "?" they
// would become there.
TEST(ListFont, LettersOutsideCodePage932AreDrawn) {
  TListFont font("DejaVu Sans Mono", 10);
  if (!font.Ready() || font.File().find("DejaVuSansMono") == std::string::npos)
    GTEST_SKIP() << "DejaVu Sans Mono is not installed";
  auto drawn = [&](const std::string& text) {
    TPicture row(60, font.RowHeight(), 0);
    font.Draw(row, 0, 1, 0xFFFFFF, text);
    return row;
  };
  const TPicture question = drawn("?");
  for (const std::string letter : {"â", "é", "Ж", "ß"}) {
    const TPicture row = drawn(letter);
    EXPECT_GE(InkRows(row).first, 0) << letter;
    bool differs = false;
    for (int y = 0; y < row.Height() && !differs; ++y)
      for (int x = 0; x < row.Width() && !differs; ++x)
        differs = row.ColourAt(x, y) != question.ColourAt(x, y);
    EXPECT_TRUE(differs) << letter;
  }
}

TEST(ListFont, JapaneseComesOutOfALatinFace) {
  TListFont font("DejaVu Sans Mono", 10);
  if (!font.Ready() || font.File().find("DejaVuSansMono") == std::string::npos)
    GTEST_SKIP() << "DejaVu Sans Mono is not installed";
  TPicture row(100, font.RowHeight(), 0);
  font.Draw(row, 0, 1, 0xFFFFFF, "あ日");
  EXPECT_GE(InkRows(row).first, 0) << "no Japanese face to fall back on";
}

}  // namespace
}  // namespace hibiki::test
