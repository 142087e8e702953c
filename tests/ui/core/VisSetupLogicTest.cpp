// SPDX-License-Identifier: GPL-3.0-or-later
// The visual effect setup dialog's decisions: what it opens with, OK's restart
// message and stored values, Cancel, and the sonar page's texts and test strip.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ui/core/VisSetupLogic.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Drives the setup dialog's logic without a window. Open turns the global VisINI into a
// TVisSetupValues, the test edits that copy as the controls would, and Ok or Cancel settles what
// VisINI holds afterwards. As VisINI is shared by the whole process, the fixture saves it before
// each test and puts it back after. The static label, default and test strip functions need no
// dialog object.
class VisSetupLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = VisINI;
    // The process id in the name keeps test programs running at the same time from using one
    // another's file.
    file_ = fs::temp_directory_path() / ("hibiki_vissetup_" + std::to_string(::getpid()) + ".ini");
    host_.SetQuiet(true);
    // The list positions expected below rest on these two values: 30 frames is item 2 and thinning
    // 2 is item 1, both counted from 0.
    VisINI.VisGlobal.AnalyzeFrame = 30;
    VisINI.VisGlobal.AnalyzeFFT = 2;
  }
  void TearDown() override {
    VisINI = saved_;
    fs::remove(file_);
  }
  TVisINI saved_;
  fs::path file_;
  PlainUiHost host_;
};

TEST_F(VisSetupLogicTest, OpeningWritesTheSettingsAndShowsTheRecords) {
  VisINI.VisSonar.BaseColorMorph = 200;  // beyond the slider
  TVisSetupLogic logic(host_, file_.string());
  const TVisSetupValues v = logic.Open();
  EXPECT_TRUE(fs::exists(file_));
  EXPECT_EQ(v.FrameItem, 2);  // "30"
  EXPECT_EQ(v.FftItem, 1);    // "2"
  EXPECT_EQ(v.Morph, TVisSetupLogic::kMorphMax);
}

TEST_F(VisSetupLogicTest, RestartMessageOnlyWhenFrameRateOrThinningChanged) {
  struct Case {
    int32_t stored;
    int32_t frameItem;  // -1: as opened
    int32_t fftItem;
    bool message;
    // Frame rate expected in VisINI after Ok, whether or not the message appeared.
    int32_t storedAfter;
  };
  const Case cases[] = {
      {30, -1, -1, false, 30},  // unchanged
      {40, -1, -1, true, 20},   // a rate not in the list opens as "20"
      {30, 4, -1, true, 60},
      {30, -1, 5, true, 30},
  };
  // Ok writes to the global records and the host collects messages across rounds, so both are set
  // afresh for each case. Without that, the 60 stored by the third case would carry over into the
  // fourth.
  for (const Case& c : cases) {
    VisINI.VisGlobal.AnalyzeFrame = c.stored;
    VisINI.VisGlobal.AnalyzeFFT = 2;
    host_.ClearMessages();
    TVisSetupLogic logic(host_, file_.string());
    TVisSetupValues v = logic.Open();
    if (c.frameItem >= 0) v.FrameItem = c.frameItem;
    if (c.fftItem >= 0) v.FftItem = c.fftItem;
    EXPECT_EQ(logic.Ok(v), c.message) << c.stored;
    EXPECT_EQ(host_.Messages().size(), c.message ? 1u : 0u) << c.stored;
    EXPECT_EQ(VisINI.VisGlobal.AnalyzeFrame, c.storedAfter) << c.stored;
  }
}

TEST_F(VisSetupLogicTest, OkStoresEveryControlAndCancelRestoresTheOpeningState) {
  VisINI.VisKeyboard.RealKeys = true;
  VisINI.VisSonar.BaseColor = 0xC0C0FF;
  TVisSetupLogic logic(host_, file_.string());
  TVisSetupValues v = logic.Open();
  // The defaults go into v, as a button press would change the controls; Ok then carries them to
  // the records checked below.
  TVisSetupLogic::KeyboardDefaults(v);
  TVisSetupLogic::SonarDefaults(v);
  v.Page = 3;
  logic.Ok(v);
  EXPECT_TRUE(VisINI.VisKeyboard.UseFadeout);
  EXPECT_FALSE(VisINI.VisKeyboard.RealKeys);
  EXPECT_EQ(VisINI.VisSonar.BaseColor, 0xFFC0C0);
  EXPECT_EQ(VisINI.VisSonar.BaseColorMorph, 64);
  EXPECT_EQ(VisINI.VisGlobal.SetupLastPage, 3);

  // Cancel undoes even what reached the records since opening; only the page stays.
  TVisSetupLogic again(host_, "");
  // Open fixes the state that Cancel returns to, so it has to come before the two direct writes to
  // VisINI.
  again.Open();
  VisINI.VisSonar.BaseColor = 0x123456;
  VisINI.VisKeyboard.RealKeys = true;
  again.Cancel(1);
  EXPECT_EQ(VisINI.VisSonar.BaseColor, 0xFFC0C0);
  EXPECT_FALSE(VisINI.VisKeyboard.RealKeys);
  EXPECT_EQ(VisINI.VisGlobal.SetupLastPage, 1);
}

TEST_F(VisSetupLogicTest, SonarLabels) {
  EXPECT_EQ(TVisSetupLogic::MorphLabel(64), "カラーモーフィング ($40)");
  EXPECT_EQ(TVisSetupLogic::BaseColourLabel(0xFFC0C0), "ベースカラー ($00FFC0C0)");
}

TEST_F(VisSetupLogicTest, TestStripStaysWithinTheByteRange) {
  const auto flat = TVisSetupLogic::TestStrip(0x80FF00, 0, [](int32_t) -> int32_t {
    ADD_FAILURE() << "no random numbers without morphing";
    return 0;
  });
  ASSERT_EQ(flat.size(), 72u);
  for (uint32_t c : flat) EXPECT_EQ(c, 0x80FF00u);

  // The largest and the smallest random numbers push the bytes past both ends.
  for (int32_t pick : {0, TVisSetupLogic::kMorphMax - 1}) {
    const auto strip = TVisSetupLogic::TestStrip(0xFF00FF, TVisSetupLogic::kMorphMax,
                                                 [pick](int32_t) { return pick; });
    // Each byte shifts by 63 and is clamped, not wrapped. Downwards 0xFF becomes 0xC0 and 0x00
    // stays; upwards 0xFF stays and 0x00 becomes 0x3F.
    const uint32_t expected = pick == 0 ? 0xC000C0u : 0xFF3FFFu;
    for (uint32_t c : strip) EXPECT_EQ(c, expected) << pick;
  }
}

}  // namespace
}  // namespace hibiki
