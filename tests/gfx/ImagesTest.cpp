// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "SkinFixture.h"
#include "gfx/Drawing.h"
#include "gfx/Images.h"
#include "gfx/ScreenLayout.h"
#include "util/QDArc.h"

namespace hibiki {
namespace {

using testing::TempFolder;

// Pins down the texts of the time and counter displays, a few drawing helpers, and the pictures
// and partial redraws of the composed image set. The display and drawing tests call plain
// functions. The fixture tests put a copy of the default skin in a temporary folder, call Compose,
// then show values and look at two things: the pixels of Screen and the rectangles handed to the
// window callback. Those rectangles collect in one list, so a test clears it before the step whose
// redraws it counts.
TEST(Displays, PlayTimeText) {
  struct Case {
    int64_t ms;
    const char* want;
  };
  // The separators blink with the millisecond part: colons from 500 up, blanks below, so 83499 and
  // 83500 differ only there. A negative time shows as zero, and minutes wrap at 100: 6059999 ms is
  // 100 minutes 59.999 s and reads 00:59:999.
  const Case cases[] = {
      {83750, "01:23:750"},           {83250, "01 23 250"}, {83499, "01 23 499"},
      {83500, "01:23:500"},           {0, "00 00 000"},     {-5, "00 00 000"},
      {6000000 + 59999, "00:59:999"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPlayTime(c.ms), c.want) << c.ms;
}

TEST(Displays, CounterText) {
  // A negative value shows as zero, and a value too long for the field keeps its last digits, so
  // 100 in two digits is 00.
  EXPECT_EQ(FormatCounter(-7, 7), "0000000");
  EXPECT_EQ(FormatCounter(42, 4), "0042");
  EXPECT_EQ(FormatCounter(123456789, 7), "3456789");
  EXPECT_EQ(FormatCounter(100, 2), "00");
}

TEST(Displays, CompactClockBlinks) {
  EXPECT_EQ(FormatHalfSeconds(0), "00:00");
  // The argument counts half seconds. 3 is one second and a half: the odd half blanks the colon
  // and the seconds read 01.
  EXPECT_EQ(FormatHalfSeconds(3), "00 01");
  EXPECT_EQ(FormatHalfSeconds(2 * 61), "01:01");
  EXPECT_EQ(FormatHalfSeconds(2 * 6000 * 60 + 1), "00 00");  // minutes modulo 100
}

TEST(Displays, TempoBarLitFromTheCentre) {
  auto lit = [](int shift) {
    std::string s;
    for (int i = 0; i < 64; ++i) s += TempoColumnLit(i, shift) ? '#' : '.';
    return s;
  };
  // Column 32 is the centre. A shift of zero or more lights columns 32 to 32 + shift, so 0 still
  // lights one column. A negative shift lights 32 + shift to 31 and leaves the centre dark, so -2
  // lights 30 and 31.
  EXPECT_EQ(lit(0), std::string(32, '.') + "#" + std::string(31, '.'));
  EXPECT_EQ(lit(3), std::string(32, '.') + "####" + std::string(28, '.'));
  EXPECT_EQ(lit(-2), std::string(30, '.') + "##" + std::string(32, '.'));
  EXPECT_EQ(lit(-128), std::string(32, '#') + std::string(32, '.'));
}

TEST(Drawing, FrameOfTwoOutlines) {
  TPicture p(4, 4);
  const uint32_t b = RGBColour(255, 0, 0), m = RGBColour(0, 0, 255);
  DrawFrame(p, b, m);
  // Two 3x3 outlines, m from (0,0) and b from (1,1). They cross at (2,1) and (1,2), where b must
  // win, so b has to be drawn after m. The corners (3,0) and (0,3) stay untouched.
  const char* want[] = {"mmm.", "mbbb", "mbmb", ".bbb"};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint32_t c = p.ColourAt(x, y);
      EXPECT_EQ(c == b ? 'b' : c == m ? 'm' : '.', want[y][x]) << x << "," << y;
    }
}

TEST(Drawing, ClampToScreen) {
  struct Case {
    TRect in, want;
  };
  // The size is kept as long as it fits in 1024 by 744 (768 less 24). Only the last case is too
  // large, 2000 by 1000, and is reduced.
  const Case cases[] = {
      {{100, 100, 300, 200}, {100, 100, 300, 200}},
      {{-50, -20, 150, 80}, {0, 0, 200, 100}},
      {{900, 700, 1100, 900}, {824, 544, 1024, 744}},  // moved inside, 24 rows left free
      {{10, 10, 2010, 1010}, {0, 0, 1024, 744}},       // shrunk to the screen
  };
  for (const Case& c : cases) {
    const TRect r = ClampToScreen(1024, 768, c.in);
    EXPECT_EQ(r.Left, c.want.Left);
    EXPECT_EQ(r.Top, c.want.Top);
    EXPECT_EQ(r.Right, c.want.Right);
    EXPECT_EQ(r.Bottom, c.want.Bottom);
  }
}

// The image set composed from the default skin as built, with pictures of the
// skin's folder laid over it by the test.
class ComposedImages : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(testing::DefaultSkinFile(), dir / "Test.ski");
    std::filesystem::copy_file(std::string(HIBIKI_BIN_DIR) + "/Hibiki.skq", dir / "Test.skq");
    // The picture folder of a skin is its path without the extension, so pictures for Test.ski
    // belong in Test. A test has to write them before Compose.
    std::filesystem::create_directory(dir / "Test");
    images.LoadProgramPictures(testing::ProgramArchive());
    images.SetCopyToWindow([this](const TRect& r) { copied.push_back(r); });
  }
  // Reloads the skin and composes from it, then drops the rectangles recorded so far, so that
  // tests count only the redraws they cause themselves.
  void Compose() {
    skin.LoadSkin(dir / "Test.ski");
    images.ComposeSkin(skin);
    copied.clear();
  }

  // Declared first and so destroyed last: the folder is still there while the skin and the images
  // are taken down.
  TempFolder dir;
  TCSkin skin;
  TImages images;
  std::vector<TRect> copied;
};

TEST_F(ComposedImages, PureGreenSystemButtonsShowTheBareTitleBar) {
  // Pure green stands for transparent in this picture. The buttons are 56 wide at the right end of
  // the 636 wide bar, hence columns 580 to 635 below.
  art::WriteBmp(dir / "Test/TitleBar_SysBtn.bmp", TPicture(56, 16, RGBColour(0, 255, 0)));
  Compose();
  TPicture bare = skin.LoadSkinPicture("TitleBar_BG.bmp", 636, 16);
  // Repeats the composition of the bar by hand, without buttons: the skin's picture first, then
  // its background colour blended over it.
  FillBlend(bare, bare.Bounds(), skin.TitleBar.BG, skin.TitleBar.BGAlpha);
  for (int y = 0; y < 16; ++y)
    for (int x = 580; x < 636; ++x)
      ASSERT_EQ(images.TitleBar(true).ColourAt(x, y), bare.ColourAt(x, y)) << x << "," << y;
}

TEST_F(ComposedImages, UnlitTitleBarIsTheLitOneTinted) {
  Compose();
  TPicture want = images.TitleBar(true);
  FillBlend(want, want.Bounds(), skin.TitleBar.Nega, skin.TitleBar.NegaAlpha);
  EXPECT_EQ(images.TitleBar(false), want);
}

TEST_F(ComposedImages, TrackAreaHasOneStrongerLinePerBand) {
  Compose();
  const TPicture& bg = images.Background();
  const TPicture& track = images.TrackAreaBackground();
  ASSERT_EQ(track.Width(), 283);
  ASSERT_EQ(track.Height(), 272);
  // Rows 32 and 66 are the stronger ones, since (32 + 2) % 34 and (66 + 2) % 34 are 0. Rows 31 and
  // 33 guard against a line one row off, and 0 and 271 are the edges of the area.
  for (int i : {0, 31, 32, 33, 66, 271}) {
    const uint8_t alpha = (i + 2) % 34 == 0 ? skin.VisKey.BGLineAlpha : skin.VisKey.BGAlpha;
    uint8_t want[3];
    // The area's pixel (100, i) lies over the background's (107, 24 + i). The three bytes are
    // copied because BlendPixel changes its target in place and the background is only borrowed.
    const uint8_t* b = bg.Pixel(7 + 100, 24 + i);
    std::copy(b, b + 3, want);
    BlendPixel(want, skin.VisKey.BG, alpha);
    const uint8_t* got = track.Pixel(100, i);
    EXPECT_TRUE(std::equal(want, want + 3, got)) << "row " << i;
  }
}

TEST_F(ComposedImages, TimeRedrawsOnlyChangedDigits) {
  Compose();
  images.ShowTime(83250);
  // The text is "01 23 250", and each of its nine cells is copied on its own, blanks included.
  EXPECT_EQ(copied.size(), 9u);
  // Blank separators leave the background.
  const int sepX = layout::kTimeX + 2 * TImages::kDigitWidth;
  for (int y = 0; y < TImages::kDigitHeight; ++y)
    for (int x = 0; x < TImages::kDigitWidth; ++x)
      ASSERT_EQ(images.Screen().ColourAt(sepX + x, layout::kTimeY + y),
                images.Background().ColourAt(sepX + x, layout::kTimeY + y));
  copied.clear();
  images.ShowTime(83750);  // both separators and one digit change
  EXPECT_EQ(copied.size(), 3u);
  EXPECT_NE(images.Screen().ColourAt(sepX + 6, layout::kTimeY + 5),
            images.Background().ColourAt(sepX + 6, layout::kTimeY + 5));
}

TEST_F(ComposedImages, CountersRedrawOnlyWhenTheValueChanges) {
  Compose();
  images.ShowLoops(5);
  images.ShowLoops(5);
  // The second call with 5 finds the value already shown and copies nothing.
  ASSERT_EQ(copied.size(), 1u);
  copied.clear();
  images.ShowCounter(-3);
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0].Left, layout::kCounterX);
  // Unlike the time, the counter is copied as one rectangle over all seven digits.
  EXPECT_EQ(copied[0].Width(), 7 * TImages::kDigitWidth);
  const TPicture negative = images.Screen();
  images.ShowCounter(0);  // shows the same 0
  EXPECT_EQ(copied.size(), 1u);
  images.ShowCounter(1);
  EXPECT_EQ(copied.size(), 2u);
  images.ShowCounter(0);
  // Going by way of 1 forces a real redraw of 0, which must give the same pixels as the earlier
  // -3.
  EXPECT_EQ(images.Screen(), negative);
}

TEST_F(ComposedImages, TrackTextRedrawsOnlyChangedCharacters) {
  Compose();
  images.DrawTrackText(6, 1, 0, "FM1", RGBColour(255, 255, 255));
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0].Width(), 3 * TImages::kSmallWidth);
  copied.clear();
  images.DrawTrackText(6, 1, 0, "FM2", RGBColour(255, 255, 255));
  ASSERT_EQ(copied.size(), 1u);
  // "FM1" and "FM2" differ in the third character only, so the copied rectangle starts two
  // characters in and is one wide.
  EXPECT_EQ(copied[0].Left, layout::kTrackArea.Left + 6 + 2 * TImages::kSmallWidth);
  EXPECT_EQ(copied[0].Width(), TImages::kSmallWidth);
  copied.clear();
  images.DrawTrackText(6, 1, 0, "", RGBColour(255, 255, 255));  // cleared to the track background
  for (int x = 0; x < 15; ++x)
    EXPECT_EQ(images.Screen().ColourAt(layout::kTrackArea.Left + 6 + x, layout::kTrackArea.Top + 4),
              images.TrackAreaBackground().ColourAt(6 + x, 4));
}

// A caller keeping its own copy of the track area (the visualiser) gets the same
// pixels as the screen would, and nothing goes to the window.
TEST_F(ComposedImages, TrackTextOntoAnAreaPictureMatchesTheScreen) {
  Compose();
  const TRect area = layout::kTrackArea;
  images.DrawTrackText(6, 9, 3, "Tr04 o4a", RGBColour(255, 200, 0));
  // Characters that did not change are skipped, so without this reset the same text at the same
  // place could be left out of the second drawing.
  images.ResetTrackText();
  copied.clear();
  TPicture own = images.TrackAreaBackground();
  images.DrawTrackText(own, 6, 9, 3, "Tr04 o4a", RGBColour(255, 200, 0));
  EXPECT_TRUE(copied.empty());
  for (int y = 9; y < 9 + TImages::kSmallHeight; ++y)
    for (int x = 6; x < 6 + 8 * TImages::kSmallWidth; ++x)
      ASSERT_EQ(own.ColourAt(x, y), images.Screen().ColourAt(area.Left + x, area.Top + y))
          << x << "," << y;
}

TEST_F(ComposedImages, AnkTextOnAPictureIsCutBeforeItsRightEdge) {
  Compose();
  // Five characters of 8 pixels would fill the 40 columns exactly, yet the fifth is not drawn: its
  // right edge, 32 + 8, already reaches the picture's width. The fourth ends at 32 and stays.
  TPicture p(40, 16);
  images.DrawAnkText(p, 0, 0, "WWWWWWWW", RGBColour(255, 255, 255));
  bool inFourth = false, inFifth = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 24; x < 32; ++x) inFourth |= p.ColourAt(x, y) != 0;
    for (int x = 32; x < 40; ++x) inFifth |= p.ColourAt(x, y) != 0;
  }
  EXPECT_TRUE(inFourth);
  EXPECT_FALSE(inFifth);
}

TEST_F(ComposedImages, MissingPictureNamesItAndKeepsTheSet) {
  Compose();
  // A copy, not a reference, so that a set changed halfway by the failing call would show in the
  // comparison.
  const TPicture before = images.Background();
  testing::WriteArchive(dir / "Test.skq", {{"Other.bmp", {1, 2, 3}}});
  skin.LoadSkin(dir / "Test.ski");
  try {
    images.ComposeSkin(skin);
    FAIL() << "composed without pictures";
  } catch (const EQDAError& e) {
    // The new archive has none of the skin's pictures, so this also fixes which of them is
    // reported.
    EXPECT_NE(std::string(e.what()).find("TitleBar_BG.bmp"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(images.Composed());
  EXPECT_EQ(images.Background(), before);
}

TEST(ProgramPictures, MissingArchiveOrEntry) {
  TempFolder dir;
  TImages images;
  EXPECT_THROW(images.LoadProgramPictures(dir / "none.qda"), EQDAError);
  // The entry has the expected name but holds the bytes of an archive instead of a bitmap. The
  // error must still name the entry.
  testing::WriteArchive(dir / "part.qda",
                        {{"X68kAnkFont.bmp", testing::ReadBytes(testing::ProgramArchive())}});
  try {
    images.LoadProgramPictures(dir / "part.qda");
    FAIL();
  } catch (const EQDAError& e) {
    EXPECT_NE(std::string(e.what()).find("X68kAnkFont.bmp"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace hibiki
