// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own parts: drawn from the image set once, then only where what
// they show changed, with the rectangles the window has to repaint.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/CurrentFiles.h"
#include "gfx/FontPack.h"
#include "gfx/ScreenLayout.h"
#include "ui/core/FileListRows.h"
#include "ui/core/MainLayout.h"
#include "ui/core/MainScreen.h"

namespace hibiki {
namespace {

// Every character a filled box: enough to see where text went.
class TBoxRasteriser final : public IGlyphRasteriser {
 public:
  void DrawText(TGreyPicture& work, int x, int y, int height, std::string_view utf8) override {
    const int w = utf8.size() == 1 ? height / 2 : height;
    for (int py = y + 4; py < std::min(y + height - 4, work.Height()); ++py)
      for (int px = x + 2; px < std::min(x + w - 2, work.Width()); ++px) work.Row(py)[px] = 255;
  }
};

class MainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    images.LoadProgramPictures(std::string(HIBIKI_BIN_DIR) + "/Hibiki.qda");
    skin.LoadSkin(std::string(HIBIKI_BIN_DIR) + "/Hibiki.ski");
    images.ComposeSkin(skin);
  }
  static bool Covers(const std::vector<TRect>& rects, const TRect& r) {
    return std::any_of(rects.begin(), rects.end(), [&](const TRect& c) {
      return c.Left <= r.Left && c.Top <= r.Top && c.Right >= r.Right && c.Bottom >= r.Bottom;
    });
  }

  std::filesystem::path folder = std::filesystem::temp_directory_path() / "hibiki-mainscreen";
  TCSkin skin;
  TImages images;
  TTitleText titles{folder, [](const std::string&) {
                      return TFontMatch{std::make_unique<TBoxRasteriser>(), "box", true};
                    }};
  TMainScreen screen{images, skin, titles};
  static constexpr int kHeight = 451;
};

TEST_F(MainScreenTest, DrawsEverythingOnceThenNothingForTheSameState) {
  TMainScreenState state;
  state.Title = "Title";
  const auto first = screen.Update(state, kHeight);
  EXPECT_TRUE(Covers(first, layout::kTitleBar));
  EXPECT_TRUE(Covers(first, layout::kTitleStrip));
  EXPECT_TRUE(Covers(first, layout::kSeekBar));
  EXPECT_TRUE(Covers(first, TMainScreen::FunctionPanelAt(kHeight)));
  EXPECT_EQ(screen.FunctionPanel().Width(), kMainWidth);
  const TPicture before = images.Screen();
  EXPECT_TRUE(screen.Update(state, kHeight).empty());
  EXPECT_EQ(images.Screen(), before);
  // A composed skin draws everything again.
  screen.Invalidate();
  EXPECT_TRUE(Covers(screen.Update(state, kHeight), layout::kTitleStrip));
}

TEST_F(MainScreenTest, AChangeRepaintsOnlyItsOwnPart) {
  struct Case {
    const char* what;
    void (*change)(TMainScreenState&);
    TRect expected;
  };
  const TRect seekColumns{layout::kSeekBar.Left + 100, layout::kSeekBar.Top,
                          layout::kSeekBar.Left + 130, layout::kSeekBar.Bottom};
  const Case cases[] = {
      {"volume", [](TMainScreenState& s) { s.Volume = 512; }, layout::kVolumeBar},
      {"tempo", [](TMainScreenState& s) { s.Tempo = -5; }, layout::kTempoBar},
      {"title", [](TMainScreenState& s) { s.Title = "Other"; }, layout::kTitleStrip},
      {"active", [](TMainScreenState& s) { s.Active = false; }, layout::kTitleBar},
      {"seek", [](TMainScreenState& s) { s.SeekPixel = 130; }, seekColumns},
      {"message", [](TMainScreenState& s) { s.Message = "Ready."; },
       TMainScreen::FunctionPanelAt(kHeight)},
      {"play", [](TMainScreenState& s) { s.Stopped = false; },
       TMainScreen::FunctionPanelAt(kHeight)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMainScreenState state;
    state.SeekPixel = 100;
    screen.Invalidate();
    screen.Update(state, kHeight);
    c.change(state);
    const auto rects = screen.Update(state, kHeight);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(Covers(rects, c.expected));
    if (std::string(c.what) == "seek") {
      // Only the columns between the old and the new position.
      EXPECT_EQ(rects[0].Left, seekColumns.Left);
      EXPECT_EQ(rects[0].Right, seekColumns.Right);
    }
  }
}

TEST_F(MainScreenTest, CompactModeDrawsTheStripAndItsClockOncePerHalfSecond) {
  TMainScreenState state;
  state.Compact = true;
  state.PlayMs = 1000;
  EXPECT_TRUE(Covers(screen.Update(state, 43), TMainScreen::CompactStripAt()));
  EXPECT_EQ(screen.CompactStrip().Height(), kCompactStripHeight);
  state.PlayMs = 1200;  // the same clock text
  EXPECT_TRUE(screen.Update(state, 43).empty());
  state.PlayMs = 1600;  // the colon blinks
  EXPECT_FALSE(screen.Update(state, 43).empty());
}

TEST_F(MainScreenTest, TitleTextReachesAStripLowerThanAGlyph) {
  TPicture line(100, 16, 0);
  FontCacheText(titles, "box", 0)(line, 0, 0, 0xFFFFFF, "AB");
  EXPECT_NE(line, TPicture(100, 16, 0));
}

TEST(TitleLengthText, MinutesAndSecondsOrNothingWhenUnknown) {
  const std::pair<int32_t, const char*> cases[] = {
      {-1, ""}, {0, "0:00"}, {205'000, "3:25"}, {205'999, "3:25"}, {3'723'000, "1:02:03"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(TitleLengthText(ms), text) << ms;
}

// The song's length sits at the right end of the title strip; a title too long
// for the strip stops before it instead of running over it.
TEST_F(MainScreenTest, TheLengthSitsAtTheTitleStripsRightEnd) {
  const TRect strip = layout::kTitleStrip;
  TMainScreenState state;
  screen.Update(state, kHeight);
  const TPicture empty = images.Screen();
  auto inked = [&](int left, int right) {  // pixels that text changed
    int n = 0;
    for (int y = strip.Top + 1; y < strip.Bottom - 1; ++y)
      for (int x = left; x < right; ++x)
        n += images.Screen().ColourAt(x, y) != empty.ColourAt(x, y);
    return n;
  };
  state.Title = std::string(80, 'T');
  screen.Update(state, kHeight);
  const int lengthCells = 4 * 9 + 2;  // "3:25" and the gap before it
  const int titleOnly = inked(strip.Right - 2 - lengthCells, strip.Right - 2);

  state.LengthMs = 205'000;
  const auto changed = screen.Update(state, kHeight);
  EXPECT_TRUE(Covers(changed, strip));
  // Four cells of text at the right end, the last one ending at the frame's inner edge.
  const int withLength = inked(strip.Right - 2 - lengthCells, strip.Right - 2);
  EXPECT_GT(withLength, 0);
  EXPECT_EQ(inked(strip.Right - 2 - lengthCells, strip.Right - 2 - 4 * 9), 0)
      << "the title ran into the length";
  EXPECT_NE(withLength, titleOnly);
  // Unknown: the strip is the title's alone again.
  state.LengthMs = -1;
  screen.Update(state, kHeight);
  EXPECT_EQ(inked(strip.Right - 2 - lengthCells, strip.Right - 2), titleOnly);
}

TEST_F(MainScreenTest, TrackRowsAreLabelledWithTheDriversChannels) {
  TMainScreenState state;
  screen.Update(state, kHeight);
  const TPicture bare = images.TrackAreaBackground();
  state.TrackLabels = {{"FM", 1}, {"PCM", 9}};
  screen.Update(state, kHeight);
  const TPicture& labelled = images.TrackAreaBackground();
  auto changed = [&](const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += labelled.ColourAt(x, y) != bare.ColourAt(x, y);
    return n;
  };
  EXPECT_GT(changed({6, 1, 16, 9}), 0);                                 // "FM" of row 0
  EXPECT_GT(changed({0, 10, 30, 18}), 0);                               // "Track."
  EXPECT_GT(changed({30, 0, 56, 17}), 0);                               // "01" in digits
  EXPECT_GT(changed({6, 35, 21, 43}), 0);                               // "PCM" of row 1
  EXPECT_EQ(changed({0, 68, 60, 86}), 0);                               // row 2 has no channel
  EXPECT_EQ(changed({60, 0, labelled.Width(), labelled.Height()}), 0);  // the text lines' room
  // The screen shows the labels at once.
  const TRect area = layout::kTrackArea;
  EXPECT_EQ(images.Screen().ColourAt(area.Left + 35, area.Top + 8), labelled.ColourAt(35, 8));
  // A driver without channels leaves the bare background.
  state.TrackLabels.clear();
  screen.Update(state, kHeight);
  EXPECT_EQ(images.TrackAreaBackground(), bare);
}

TEST(FunctionButtonFaces, CaptionsAndLitButtonsFollowThePlayState) {
  struct Case {
    bool stopped, paused, displayOff;
    const char* play;
    bool playLit, stopLit, displayLit;
  };
  const Case cases[] = {
      {true, false, false, "PLAY", false, true, false},
      {false, false, false, "PLAY", true, false, false},
      {false, true, true, "PAUSE", true, false, true},
  };
  for (const Case& c : cases) {
    TMainScreenState s;
    s.Stopped = c.stopped;
    s.Paused = c.paused;
    s.DisplayDisabled = c.displayOff;
    s.Rate = 44100;
    const auto faces = FunctionButtonFaces(s);
    EXPECT_EQ(faces[1].Caption, c.play);
    EXPECT_EQ(faces[1].Lit, c.playLit);
    EXPECT_EQ(faces[2].Lit, c.stopLit);
    EXPECT_EQ(faces[5].Lit, c.displayLit);
    EXPECT_EQ(faces[4].Caption, "44100");
    EXPECT_EQ(faces[4].Rect.Left, FunctionButtons()[4].Rect.Left);
  }
}

TEST(VisibleListRows, RowsFromTheTopWithCursorAndPlayingRow) {
  TPlainFileGrid grid;
  TCurrentFiles files(grid);
  files.Assign({{fkFolder, "..", ""},
                {fkFile, "a.mdx", "\x83\x65"},  // a title in CP932
                {fkFile, "b.mdx", ""},
                {fkDrive, "/", "Fixed-HDD"}});
  files.SetPlayingRow(2);
  const auto rows = VisibleListRows(files, 1, 5, 1, "/music/");
  ASSERT_EQ(rows.size(), 3u);  // rows 1..3: the listing ends there
  EXPECT_EQ(rows[0].Kind, TListRowKind::File);
  EXPECT_EQ(rows[0].Text, "a.mdx          テ");
  EXPECT_TRUE(rows[0].Selected);
  EXPECT_FALSE(rows[0].Playing);
  EXPECT_TRUE(rows[1].Playing);
  EXPECT_FALSE(rows[1].Selected);
  EXPECT_EQ(rows[2].Kind, TListRowKind::Drive);
  EXPECT_TRUE(VisibleListRows(files, 9, 5, 0, "").empty());
}

// The rows are drawn from UTF-8: names as they are on disk, whatever code page
// 932 lacks, and titles (CP932 from the catalog) turned into UTF-8.
TEST(VisibleListRows, NamesAsOnDiskAndTitlesInUtf8) {
  struct Case {
    uint8_t kind;
    std::string name, title, text;
  };
  const Case cases[] = {
      {fkFile, "Château.spc", "", "Château.spc"},
      {fkFolder, "Музыка", "", " < Directory > Музыка"},
      {fkFile, "🎵 ending.mdx", "", "🎵 ending.mdx"},
      {fkFile, "éte.pmd", "\x89\xC4\x82\xCC\x8B\xC8", "éte.pmd       夏の曲"},
      // The catalog's bytes stay; what the screen cannot show is left out:
      // an escape sequence, and an X68000 code shown as its Windows character.
      {fkFile, "x.mdx", "\x1b[31mRed\x1b[m \x80\x41", "x.mdx          Red Ａ"},
  };
  for (const Case& c : cases) {
    TPlainFileGrid grid;
    TCurrentFiles files(grid);
    files.Assign({{c.kind, c.name, c.title}});
    const auto rows = VisibleListRows(files, 0, 1, -1, "/music/");
    ASSERT_EQ(rows.size(), 1u) << c.name;
    EXPECT_EQ(rows[0].Text, c.text) << c.name;
    EXPECT_EQ(files.GetRow(0).Title, c.title) << c.name;
  }
}

}  // namespace
}  // namespace hibiki
