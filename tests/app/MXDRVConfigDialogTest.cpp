// SPDX-License-Identifier: GPL-3.0-or-later
// The MDX driver settings window on Qt's offscreen platform: every control is
// filled from the settings, OK checks and stores all of them, a failed check
// keeps the window open with its warning, and Cancel stores nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/MXDRVConfigDialog.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki::app {
namespace {

// Works the MDX driver settings window through its control accessors and compares the outcome with
// the global KaguraINI and MXDRVgINI. The fixture saves both globals, gives them known values
// before each test and restores them afterwards. ChangeEveryControl moves the controls away from
// those values, after which one test presses OK and another presses Cancel. The last test types
// bad numbers into a fresh window for each case and reads the warning from the quiet host.
class MXDRVConfigDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.SetQuiet(true);
    // The copies are taken before the assignments below, so TearDown gives back what was there
    // before the test.
    savedKagura_ = KaguraINI;
    savedMxdrvg_ = MXDRVgINI;
    // Each value differs from the one ChangeEveryControl enters, so both a stored and an unstored
    // control can be told apart.
    KaguraINI.MarcuryVolume = 1024;
    KaguraINI.ADPCMSRCMode = 2;
    KaguraINI.PDXFilePath = "/music/pdx";
    MXDRVgINI.Enabled = false;
    MXDRVgINI.usePCM8 = true;
    MXDRVgINI.MDXBufMax = 524288;
    MXDRVgINI.PDXBufMax = 2097152;
  }
  void TearDown() override {
    KaguraINI = savedKagura_;
    MXDRVgINI = savedMxdrvg_;
  }
  // Changes every control away from the values set up above.
  static void ChangeEveryControl(TMXDRVConfigDialog& dialog) {
    dialog.MarcuryVolume()->setText(QStringLiteral("2048"));
    dialog.AdpcmSrcMode()->setCurrentIndex(0);
    dialog.MXDRVgEnabled()->setChecked(true);
    dialog.UsePCM8()->setChecked(false);
    dialog.MdxBufMax()->setText(QStringLiteral("65536"));
    dialog.PdxBufMax()->setText(QStringLiteral("131072"));
    // This function takes the place of a folder window: it checks the caption and start folder it
    // is handed and answers at once. It has to be set before the button is clicked.
    dialog.SetFolderChooser([](const QString& caption, const QString& start) {
      EXPECT_EQ(caption, QStringLiteral("PDXファイルフォルダ"));
      EXPECT_EQ(start, QStringLiteral("/music/pdx"));
      return QStringLiteral("/music/other");
    });
    dialog.PdxPathButton()->click();
  }
  PlainUiHost host_;
  TKaguraINI savedKagura_;
  TMXDRVgINI savedMxdrvg_;
};

TEST_F(MXDRVConfigDialogTest, OpensWithTheSettingsAndOkStoresEveryControl) {
  TMXDRVConfigDialog dialog(host_, "", nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("MXDRVConfig"));
  EXPECT_EQ(dialog.MarcuryVolume()->text(), QStringLiteral("1024"));
  EXPECT_EQ(dialog.AdpcmSrcMode()->currentIndex(), 2);
  EXPECT_EQ(dialog.AdpcmSrcMode()->count(), 3);
  EXPECT_FALSE(dialog.MXDRVgEnabled()->isChecked());
  EXPECT_TRUE(dialog.UsePCM8()->isChecked());
  EXPECT_EQ(dialog.MdxBufMax()->text(), QStringLiteral("524288"));
  EXPECT_EQ(dialog.PdxBufMax()->text(), QStringLiteral("2097152"));
  EXPECT_EQ(dialog.PdxPath()->text(), QStringLiteral("/music/pdx"));
  EXPECT_TRUE(dialog.PdxPath()->isReadOnly());

  ChangeEveryControl(dialog);
  // click() runs the handler before it returns, so the result and the globals can be read without
  // an event loop.
  dialog.OkButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(host_.Messages().empty());
  EXPECT_EQ(KaguraINI.MarcuryVolume, 2048);
  EXPECT_EQ(KaguraINI.ADPCMSRCMode, 0);
  EXPECT_EQ(KaguraINI.PDXFilePath, "/music/other");
  EXPECT_TRUE(MXDRVgINI.Enabled);
  EXPECT_FALSE(MXDRVgINI.usePCM8);
  EXPECT_EQ(MXDRVgINI.MDXBufMax, 65536);
  EXPECT_EQ(MXDRVgINI.PDXBufMax, 131072);
}

TEST_F(MXDRVConfigDialogTest, CancelAndAChooserCancelStoreNothing) {
  TMXDRVConfigDialog dialog(host_, "", nullptr);
  ChangeEveryControl(dialog);
  // A cancelled folder choice keeps the folder shown.
  dialog.SetFolderChooser([](const QString&, const QString&) { return QString(); });
  dialog.PdxPathButton()->click();
  // The path is the one picked in ChangeEveryControl, not the stored /music/pdx: an empty answer
  // leaves the field alone instead of resetting it.
  EXPECT_EQ(dialog.PdxPath()->text(), QStringLiteral("/music/other"));
  dialog.CancelButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // These are the fixture's values, although all the controls showed others when Cancel was
  // pressed.
  EXPECT_EQ(KaguraINI.MarcuryVolume, 1024);
  EXPECT_EQ(KaguraINI.ADPCMSRCMode, 2);
  EXPECT_EQ(KaguraINI.PDXFilePath, "/music/pdx");
  EXPECT_FALSE(MXDRVgINI.Enabled);
  EXPECT_TRUE(MXDRVgINI.usePCM8);
  EXPECT_EQ(MXDRVgINI.MDXBufMax, 524288);
  EXPECT_EQ(MXDRVgINI.PDXBufMax, 2097152);
}

TEST_F(MXDRVConfigDialogTest, AFailedCheckWarnsKeepsTheWindowOpenAndStoresNothing) {
  struct Case {
    const char* volume;
    const char* mdx;
    const char* pdx;
    const char* warning;
  };
  // Each row has one bad field and valid ones elsewhere, so the warning shows which check failed.
  // 8193 and -1 are refused as volumes while 100 passes, and both "big" and an empty text fail as
  // buffer sizes.
  const Case cases[] = {
      {"8193", "1", "1", TMXDRVConfig::kBadMarcuryVolume},
      {"-1", "1", "1", TMXDRVConfig::kBadMarcuryVolume},
      {"100", "big", "1", TMXDRVConfig::kBadMdxBufMax},
      {"100", "1", "", TMXDRVConfig::kBadPdxBufMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.volume) + " " + c.mdx + " " + c.pdx);
    // The host is shared by all the cases; without this the second one would find two messages.
    host_.ClearMessages();
    TMXDRVConfigDialog dialog(host_, "", nullptr);
    // The window must really be shown, or the visibility check after the click would fail whatever
    // OK did.
    dialog.show();
    dialog.MarcuryVolume()->setText(QString::fromUtf8(c.volume));
    dialog.MdxBufMax()->setText(QString::fromUtf8(c.mdx));
    dialog.PdxBufMax()->setText(QString::fromUtf8(c.pdx));
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    // Exactly one warning is expected, and the assertion also guards the index below.
    ASSERT_EQ(host_.Messages().size(), 1U);
    EXPECT_EQ(host_.Messages()[0], c.warning);
    // In the third and fourth case the volume 100 is valid, yet 1024 stays: nothing is stored
    // until every field has passed.
    EXPECT_EQ(KaguraINI.MarcuryVolume, 1024);
    EXPECT_EQ(MXDRVgINI.MDXBufMax, 524288);
    EXPECT_EQ(MXDRVgINI.PDXBufMax, 2097152);
  }
}

}  // namespace
}  // namespace hibiki::app
