// SPDX-License-Identifier: GPL-3.0-or-later
// The window's display composed from the program archive and a skin: what it
// reports when one of them is missing, and that a failed skin reload keeps the
// pictures it had.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/driver/SndDrv.h"
#include "gfx/ListFont.h"
#include "records/VisualSink.h"
#include "ui/core/MainDisplay.h"
#include "util/Settings.h"
#include "vis/VisAreas.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

class MainDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hibiki-display-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Bin() const { return std::string(HIBIKI_BIN_DIR) + "/"; }
  fs::path dir_;
};

TEST_F(MainDisplayTest, MissingOrDamagedArchiveIsNamed) {
  TMainDisplay missing(dir_.string());
  const std::string installFolder = dir_.string() + "/";
  std::string error = missing.Load(installFolder, Bin() + "Hibiki.ski");
  EXPECT_NE(error.find(installFolder + "Hibiki.qda"), std::string::npos) << error;
  EXPECT_FALSE(missing.Loaded());

  std::ofstream(dir_ / "Hibiki.qda") << "not an archive";
  TMainDisplay damaged(dir_.string());
  error = damaged.Load(installFolder, Bin() + "Hibiki.ski");
  EXPECT_NE(error.find(installFolder + "Hibiki.qda"), std::string::npos) << error;
  EXPECT_FALSE(damaged.Loaded());
}

TEST_F(MainDisplayTest, BuiltFilesLoadAndAFailedReloadKeepsThePictures) {
  TMainDisplay display(dir_.string());
  ASSERT_EQ(display.Load(Bin(), Bin() + "Hibiki.ski"), "");
  EXPECT_TRUE(display.Loaded());
  const TPicture before = display.Screen();
  EXPECT_NE(display.ReloadSkin((dir_ / "none.ski").string()), "");
  EXPECT_TRUE(display.Loaded());
  const TPicture& after = display.Screen();
  ASSERT_EQ(after.Width(), before.Width());
  ASSERT_EQ(after.Height(), before.Height());
  EXPECT_EQ(std::memcmp(after.Row(0), before.Row(0),
                        static_cast<size_t>(before.Width()) * before.Height() * 3),
            0);
  // A skin file that is missing falls back to the install folder's default one.
  TMainDisplay fallback(dir_.string());
  EXPECT_EQ(fallback.Load(Bin(), (dir_ / "none.ski").string()), "");
}

// A new visual mode shows once the visualiser is reset: the keyboard and the
// sonar draw the track area differently.
TEST_F(MainDisplayTest, ResetTakesTheNewVisualMode) {
  ResetSettingsToDefaults();
  VisINI.VisGlobal.VisualMode = 0;
  TMainDisplay display(dir_.string());
  ASSERT_EQ(display.Load(Bin(), Bin() + "Hibiki.ski"), "");
  display.StartVisualiser();
  ASSERT_NE(display.Visualiser(), nullptr);
  auto areas = [&] {
    const TVis& vis = *display.Visualiser();
    std::vector<uint8_t> bytes;
    for (const TPicture* p : {&vis.TrackArea(), &vis.SpectrumArea(), &vis.MeterArea()})
      bytes.insert(bytes.end(), p->Row(0),
                   p->Row(0) + static_cast<size_t>(p->Width()) * p->Height() * 3);
    return bytes;
  };
  display.ResetVisualiser();
  display.Visualiser()->Draw(false);
  const auto keyboard = areas();
  VisINI.VisGlobal.VisualMode = 7;
  display.Visualiser()->Draw(false);
  EXPECT_EQ(areas(), keyboard);  // the mode is read at the reset
  display.ResetVisualiser();
  display.Visualiser()->Draw(false);
  EXPECT_NE(areas(), keyboard);
  display.StopVisualiser();
  ResetSettingsToDefaults();
}

using TDraw = TMainDisplay::TVisualDraw;

TEST(MainDisplayDraw, HeldWhileOffCompactOrInactiveWithoutRefresh) {
  struct TCase {
    bool compact, disabled, active, alreadyRefresh;
    TDraw expected;
  };
  const std::vector<TCase> cases = {
      {false, false, true, false, TDraw::All},         {false, false, false, true, TDraw::All},
      {false, false, false, false, TDraw::StatusOnly}, {false, true, true, true, TDraw::StatusOnly},
      {true, false, true, true, TDraw::None},          {true, true, false, false, TDraw::None},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TMainDisplay::VisualDrawFor(c.compact, c.disabled, c.active, c.alreadyRefresh),
              c.expected)
        << c.compact << c.disabled << c.active << c.alreadyRefresh;
}

class MainDisplayVisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = VisINI;
    ASSERT_EQ(display.Load(std::string(HIBIKI_BIN_DIR) + "/",
                           std::string(HIBIKI_BIN_DIR) + "/Hibiki.ski"),
              "");
    display.StartVisualiser();
    ASSERT_NE(display.Visualiser(), nullptr);
  }
  void TearDown() override {
    display.StopVisualiser();
    VisINI = saved_;
  }

  // One rendered sub-block in which track 0 starts a note at full velocity.
  void RenderKeyOn(uint32_t timeMs) {
    std::vector<int16_t> pcm(3200, 0);
    IVisualSink& sink = sdVisualSink();
    sink.Update(timeMs, 0, false, false, 1, pcm.data(), pcm.size(), 0, 1600);
    sink.KeyOn(0, 255);
  }
  bool MeterAreaEmpty() const {
    const TPicture& screen = display.Screen();
    const TPicture& background = display.Images().Background();
    for (int y = kMeterArea.Top; y < kMeterArea.Bottom; ++y)
      for (int x = kMeterArea.Left * 3; x < kMeterArea.Right * 3; ++x)
        if (screen.Row(y)[x] != background.Row(y)[x]) return false;
    return true;
  }

  TMainDisplay display{std::string(HIBIKI_BIN_DIR) + "/"};
  TVisINI saved_;
};

TEST_F(MainDisplayVisTest, SpectrumLabelsSwitchTheDrawingModeAtOnce) {
  for (int32_t mode : {0, 1, 2, 3}) {
    display.SetSpectrumMode(mode);
    EXPECT_EQ(VisINI.VisGlobal.SpeanaMode, mode);
    EXPECT_EQ(display.Visualiser()->Settings().SpeanaMode, mode);
  }
}

TEST_F(MainDisplayVisTest, HoldingTheDrawingLeavesNoLitMeter) {
  VisINI.VisGlobal.EffectUse = true;
  display.ResetVisualiser();
  uint32_t t = 1000;
  // The first drawing answers the reset; the next ones show the note.
  for (int frame = 0; frame < 3; ++frame, t += 66) {
    RenderKeyOn(t);
    RenderKeyOn(t + 33);
    display.Tick(t, 0, TDraw::All);
  }
  ASSERT_FALSE(MeterAreaEmpty());

  RenderKeyOn(t);
  RenderKeyOn(t + 33);
  display.Tick(t, 0, TDraw::StatusOnly);
  EXPECT_TRUE(MeterAreaEmpty());
}

// The first song's track labels (drawn beside the keyboards' top) leave the
// keys of the two lowest octaves as they were.
TEST_F(MainDisplayVisTest, TrackLabelsLeaveTheLowestOctavesOfTheKeyboards) {
  VisINI.VisGlobal.VisualMode = 0;
  VisINI.VisKeyboard.RealKeys = true;
  display.ResetVisualiser();
  display.Visualiser()->Draw(false);
  const TPicture keyboards = display.Visualiser()->TrackArea();
  TMainScreenState state;
  state.TrackLabels.assign(8, {"OPM", 1});
  for (int i = 0; i < 8; ++i) state.TrackLabels[static_cast<size_t>(i)].Number = i + 1;
  display.UpdateParts(state, 451);
  display.Visualiser()->Draw(false);
  const TPicture& after = display.Visualiser()->TrackArea();
  for (int band = 0; band < 8; ++band)
    for (int y = 34 * band + 18; y < 34 * band + 32; ++y)
      for (int x = 0; x < 2 * 28 + 2; ++x)
        ASSERT_EQ(after.ColourAt(x, y), keyboards.ColourAt(x, y)) << band << " " << x << "," << y;
}

// fontconfig keeps its configuration until FcFini; the test program gives it
// back so the leak checker sees only the program's own memory.
class FontconfigTeardown : public ::testing::Environment {
 public:
  void TearDown() override { FcFini(); }
};
const auto* const kFontconfigTeardown = ::testing::AddGlobalTestEnvironment(new FontconfigTeardown);

// The list-font setting reaches the display: its rows follow a new size.
TEST_F(MainDisplayTest, TheListFontSettingSetsTheListsRows) {
  const TListFontINI saved = ListFontINI;
  TMainDisplay display(dir_.string());
  EXPECT_EQ(display.ListRowHeight(), kListRowHeight);  // the title glyphs until a font is taken
  ListFontINI.Size = 10;
  display.ReflectListFont();
  const int small = display.ListRowHeight();
  ListFontINI.Size = 20;
  display.ReflectListFont();
  const int large = display.ListRowHeight();
  ListFontINI = saved;
  if (!TListFont("ＭＳ ゴシック", 10).Ready()) GTEST_SKIP() << "no font installed";
  EXPECT_GT(large, small);
  // The drawer draws in the new font: "g" of the large one reaches below
  // where the small one's whole line ends.
  TPicture row(100, large, 0);
  display.ListText()(row, 0, 1, 0xFFFFFF, "g");
  int lowest = -1;
  for (int y = 0; y < row.Height(); ++y)
    for (int x = 0; x < row.Width(); ++x)
      if (row.ColourAt(x, y) != 0) lowest = y;
  EXPECT_GT(lowest, small);
}

}  // namespace
}  // namespace hibiki
