// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's drawn parts have tool tips in the active language; the
// places between them have none.
#include <gtest/gtest.h>

#include "ui/core/MainToolTips.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

// Asks MainToolTipAt for the tip at single points of a 640 by 520 window and compares the text.
// Points on the panel are taken from MainLayoutFor with the same height that is passed to the
// lookup, so both sides work from one layout. The language is set through SetTextLanguage and
// outlives a test, which is why the fixture resets it after each one.
constexpr int kWidth = 640, kHeight = 520;

class MainToolTipsTest : public ::testing::Test {
 protected:
  // Puts Japanese back after the loop that ends in English; the second test sets no language
  // itself and expects a Japanese tip.
  void TearDown() override { SetTextLanguage(TextLanguage::Japanese); }
  // A row 8 pixels below the top of the function bar, where the F key tips are expected; the loop
  // count is looked up lower, at 30.
  static int FuncY() { return MainLayoutFor(kHeight).FunctionBar.Top + 8; }
};

TEST_F(MainToolTipsTest, EachPartHasItsTipInEitherLanguage) {
  const TMainLayout l = MainLayoutFor(kHeight);
  struct TCase {
    int x, y;
    const char* japanese;
    const char* english;
  };
  // Each point lies a few pixels inside its part, in window coordinates. The buttons at the title
  // bar's right end are measured back from kWidth.
  const TCase cases[] = {
      {8, 8, "メインメニューを開く", "Open the main menu"},
      {kWidth - 30, 8, "コンパクトモード切替", "Toggle compact mode"},
      {kWidth - 10, 8, "終了", "Quit"},
      {l.FunctionBar.Left + 12, FuncY(), "F1キー(ヘルプを表示)", "F1 key (show help)"},
      {l.FunctionBar.Left + 8 * 72 + 4, FuncY(), "F11キー(ネットワークメニュー)",
       "F11 key (network menu)"},
      {l.FunctionBar.Left + 560, l.FunctionBar.Top + 30,
       "ループ回数: 左クリックで減らし、右クリックで増やします",
       "Loops: left click for fewer, right click for more"},
      {l.VolumeBar.Left + 3, l.VolumeBar.Top + 3,
       "ボリューム: クリックかドラッグで変更、右クリックで標準に戻します",
       "Volume: click or drag to change, right click for normal"},
      {l.TempoBar.Left + 3, l.TempoBar.Top + 3, "テンポ: クリックかドラッグで変更します",
       "Tempo: click or drag to change"},
      {l.SeekBar.Left + 300, l.SeekBar.Top + 3, "演奏位置: クリックした位置から再生します",
       "Position: click to play from there"},
      {l.SpectrumLabels[1].Left + 2, l.SpectrumLabels[1].Top + 2, "スペアナ表示: バー",
       "Spectrum display: bars"},
      {l.SpectrumLabels[4].Left + 2, l.SpectrumLabels[4].Top + 2, "ヴィジュアルメニューを開く",
       "Open the visual menu"},
  };
  // The same points are asked in both languages, so a tip must follow the language set at the time
  // of the call.
  for (const TextLanguage language : {TextLanguage::Japanese, TextLanguage::English}) {
    SetTextLanguage(language);
    for (const TCase& c : cases)
      EXPECT_EQ(MainToolTipAt(c.x, c.y, kWidth, kHeight, false),
                language == TextLanguage::Japanese ? c.japanese : c.english)
          << c.x << "," << c.y;
  }
}

TEST_F(MainToolTipsTest, NothingBetweenThePartsNorOnTheHiddenPanel) {
  const TMainLayout l = MainLayoutFor(kHeight);
  EXPECT_EQ(MainToolTipAt(300, 8, kWidth, kHeight, false), "");    // the title bar's drag area
  EXPECT_EQ(MainToolTipAt(100, 150, kWidth, kHeight, false), "");  // the track display
  EXPECT_EQ(MainToolTipAt(l.FileList.Left + 20, l.FileList.Top + 20, kWidth, kHeight, false), "");
  // Compact: the panel is not shown, only the title bar keeps its tips.
  EXPECT_EQ(MainToolTipAt(l.VolumeBar.Left + 3, l.VolumeBar.Top + 3, kWidth, kHeight, true), "");
  // Same point as the Quit case above, now with the compact flag set.
  EXPECT_EQ(MainToolTipAt(kWidth - 10, 8, kWidth, kHeight, true), "終了");
}

}  // namespace
}  // namespace hibiki
