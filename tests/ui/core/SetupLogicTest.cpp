// SPDX-License-Identifier: GPL-3.0-or-later
// The general setup dialog's decisions: the checks of OK, the restart message,
// the sample folder list, Cancel with its question, and the conversions.
#include <gtest/gtest.h>

#include "ui/core/SetupLogic.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

// Plays the setup dialog without its window: Open reads the settings into a TSetupValues, a test
// edits that copy as a user would, and Ok or Cancel decides what happens. Ok writes to the global
// settings, so SetUp copies them and TearDown puts them back after each test. The quiet
// PlainUiHost records messages and supplies the answer to a question. It is declared before
// logic_, which is built from it, as members are initialised in declaration order.
class SetupLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = MainINI;
    font_ = ListFontINI;
    fmpmd_ = FMPMDINI;
    spc_ = SPCINI;
    host_.SetQuiet(true);
    MainINI.SystemConfig.LoopMax = 2;
    MainINI.SystemConfig.DSoundSafeTime = 300;
    MainINI.SystemConfig.SplashScreen = false;
  }
  void TearDown() override {
    MainINI = main_;
    ListFontINI = font_;
    FMPMDINI = fmpmd_;
    SPCINI = spc_;
  }
  TMainINI main_;
  TListFontINI font_;
  TFMPMDINI fmpmd_;
  TSPCINI spc_;
  PlainUiHost host_;
  TSetupLogic logic_{host_, ""};
};

TEST_F(SetupLogicTest, BadLoopCountKeepsTheDialogOpenAndStoresNothing) {
  // The accepted loop counts end at 99, so 100 is the first value too high, while 0 and -3 are too
  // low.
  for (const char* text : {"0", "100", "-3"}) {
    TSetupValues v = logic_.Open();
    v.LoopText = text;
    // A second, valid edit: it must not be stored either when the loop count is refused, so the
    // check has to come before any writing.
    v.SplashScreen = true;
    // Cleared in each round, so that the count of one message belongs to this text alone.
    host_.ClearMessages();
    EXPECT_FALSE(logic_.Ok(v)) << text;
    ASSERT_EQ(host_.Messages().size(), 1u) << text;
    EXPECT_NE(host_.Messages()[0].find(TSetupLogic::kLoopWarning), std::string::npos);
    EXPECT_EQ(MainINI.SystemConfig.LoopMax, 2) << text;
    EXPECT_FALSE(MainINI.SystemConfig.SplashScreen) << text;
  }
  TSetupValues v = logic_.Open();
  v.LoopText = "99";
  EXPECT_TRUE(logic_.Ok(v));
  EXPECT_EQ(MainINI.SystemConfig.LoopMax, 99);
}

TEST_F(SetupLogicTest, RestartMessageOnlyForAChangedDelay) {
  TSetupValues v = logic_.Open();
  // The 300 ms from SetUp shows as item 2; item 4 below is stored as 500.
  EXPECT_EQ(v.DelayItem, 2);
  host_.ClearMessages();
  EXPECT_TRUE(logic_.Ok(v));
  EXPECT_TRUE(host_.Messages().empty());
  v.DelayItem = 4;
  EXPECT_TRUE(logic_.Ok(v));
  EXPECT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(MainINI.SystemConfig.DSoundSafeTime, 500);
}

TEST_F(SetupLogicTest, SampleFolderList) {
  TSampleFolderList list;
  // Add returns nothing on success and the text to show on refusal. Sixteen folders fit; the
  // seventeenth is refused and the list stays as it was.
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(list.Add("/pcm/" + std::to_string(i)));
  EXPECT_EQ(list.Add("/pcm/new"), std::optional<std::string>(TSampleFolderList::kFullText));
  EXPECT_EQ(list.Folders.size(), 16u);

  TSampleFolderList small;
  small.Add("/PCM/Rhythm");
  small.Add("/pcm/other");
  // Duplicates are found regardless of case. The selection is then on row 0, the entry already
  // there, which is why Up is off and Down is on.
  EXPECT_EQ(small.Add("/pcm/rhythm"),
            std::optional<std::string>(TSampleFolderList::kDuplicateText));
  EXPECT_EQ(small.Selected, 0);
  EXPECT_EQ(small.Folders.size(), 2u);
  EXPECT_FALSE(small.UpEnabled());
  EXPECT_TRUE(small.DownEnabled());
  // The selection moves with its folder, from row 0 to row 1, so the delete question below names
  // /PCM/Rhythm.
  small.MoveDown();
  EXPECT_EQ(small.Folders, (std::vector<std::string>{"/pcm/other", "/PCM/Rhythm"}));
  EXPECT_EQ(small.Selected, 1);
  EXPECT_NE(small.DeleteQuestion().find("/PCM/Rhythm"), std::string::npos);
  // Deleting leaves nothing selected (-1) even though one folder remains, and all three buttons go
  // off with it.
  small.DeleteSelected();
  EXPECT_EQ(small.Selected, -1);
  EXPECT_FALSE(small.DeleteEnabled());
  EXPECT_FALSE(small.UpEnabled());
  EXPECT_FALSE(small.DownEnabled());
}

TEST_F(SetupLogicTest, OkStoresTheFolderListInOrderAndConvertsTexts) {
  // Leaves gaps on purpose: Open skips empty slots, and Ok writes the list from slot 0 on. "/b"
  // moves from slot 3 to slot 0, and slot 3 must end up empty, or the folder would be listed
  // twice.
  FMPMDINI.PCMFMPPMDPath.fill("");
  FMPMDINI.PCMFMPPMDPath[3] = "/b";
  FMPMDINI.PCMFMPPMDPath[7] = "/c";
  TSetupValues v = logic_.Open();
  EXPECT_EQ(v.SampleFolders.Folders, (std::vector<std::string>{"/b", "/c"}));
  v.SampleFolders.Add("/d");
  // Position 55 is stored as 255 - 55 = 200, and its label shows the same amount as -200.
  v.VolumeSliders[0] = 55;  // slider position = 255 - value
  // Three texts that cannot be stored as typed: the negative length becomes 0, the fade length
  // that is no number becomes 5 and the empty buffer size becomes 8192.
  v.SongLengthText = "-20";
  v.FadeLengthText = "x";
  v.BufferSizeText = "";
  ASSERT_TRUE(logic_.Ok(v));
  EXPECT_EQ(FMPMDINI.PCMFMPPMDPath[0], "/b");
  EXPECT_EQ(FMPMDINI.PCMFMPPMDPath[1], "/c");
  EXPECT_EQ(FMPMDINI.PCMFMPPMDPath[2], "/d");
  EXPECT_EQ(FMPMDINI.PCMFMPPMDPath[3], "");
  EXPECT_EQ(FMPMDINI.VolFM, 200);
  EXPECT_EQ(TSetupLogic::VolumeLabel(55), -200);
  EXPECT_EQ(SPCINI.DefaultSongLenSec, 0);
  EXPECT_EQ(SPCINI.DefaultFadeoutLenSec, 5);
  EXPECT_EQ(MainINI.SystemConfig.SoundlakeBufferSize, 8192);
}

TEST_F(SetupLogicTest, CancelAsksAndRestoresTheListFont) {
  ListFontINI.Name = "Before";
  const TSetupValues shown = logic_.Open();
  ListFontINI.Name = "Changed by the font button";
  // No leaves the dialog open and the changed font in place; only Yes restores the name Open had
  // seen and stores page 2 as the last one.
  host_.SetConfirmAnswer(Confirm::No);
  EXPECT_FALSE(logic_.Cancel(2, shown));
  EXPECT_EQ(ListFontINI.Name, "Changed by the font button");
  host_.SetConfirmAnswer(Confirm::Yes);
  EXPECT_TRUE(logic_.Cancel(2, shown));
  EXPECT_EQ(ListFontINI.Name, "Before");
  EXPECT_EQ(MainINI.SystemConfig.SetupLastPage, 2);
}

TEST_F(SetupLogicTest, CancelAsksOnlyWhenSomethingChanged) {
  TSetupValues shown = logic_.Open();
  host_.SetConfirmAnswer(Confirm::No);
  // The remainder keeps the page between 0 and 5. With No as the prepared answer, a Cancel that
  // succeeds shows that the answer played no part.
  shown.Page = (shown.Page + 1) % 6;  // another page looked at: nothing changed
  EXPECT_FALSE(logic_.Changed(shown));
  EXPECT_TRUE(logic_.Cancel(shown.Page, shown));

  shown = logic_.Open();
  // Picks a text that differs from the one shown, whatever loop count was loaded.
  shown.LoopText = shown.LoopText == "3" ? "4" : "3";
  EXPECT_TRUE(logic_.Changed(shown));
  EXPECT_FALSE(logic_.Cancel(0, shown));  // asked, and No keeps the dialog open
}

TEST_F(SetupLogicTest, LoopKeyFilter) {
  // Control keys and characters outside ASCII pass along with digits, minus and space. In the
  // refused list, ':' is the character right after '9', which pins the upper end of the digit
  // range.
  for (char32_t c : {U'0', U'9', U'-', U' ', U'\b', U'あ'})
    EXPECT_TRUE(TSetupLogic::LoopKeyPasses(c)) << static_cast<uint32_t>(c);
  for (char32_t c : {U'a', U'Z', U'+', U'.', U'~', U':'})
    EXPECT_FALSE(TSetupLogic::LoopKeyPasses(c)) << static_cast<uint32_t>(c);
}

}  // namespace
}  // namespace hibiki
