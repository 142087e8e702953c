// SPDX-License-Identifier: GPL-3.0-or-later
// The windows the commands open, on Qt's offscreen platform: the skin preview
// follows the chosen file, the catalog window's statistics and buttons, the
// setup dialogs' controls carry every value, the about window's links.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/AboutWindow.h"
#include "app/CatalogCompressWindow.h"
#include "app/KeyCodes.h"
#include "app/KeySetupDialog.h"
#include "app/SetupDialog.h"
#include "app/SkinFileDialog.h"
#include "app/VisSetupDialog.h"
#include "files/Catalog.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki::app {
namespace {

namespace fs = std::filesystem;

// Exercises the program's smaller windows and the setup dialogs by direct calls, clicks and sent
// key events. The fixture supplies a temporary directory for skin and catalog files and a host
// that answers confirmations. Unlike a temporary file, the global settings are not handled by the
// fixture: the tests that open a setup dialog copy them first and put them back as their last
// step. Several tests set a state and then its opposite, so that a value left over from the first
// step shows up in the second.
class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hibiki_windows_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    host_.SetQuiet(true);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  PlainUiHost host_;
};

TEST_F(WindowsTest, KeyCaptureTakesLettersDigitsAndMediaKeys) {
  // The dialog edits this key table and has to outlive it. The test reads it only after OK.
  TKeyDef live;
  TKeySetupDialog dialog(live, nullptr);
  dialog.show();
  auto* capture = dialog.findChild<QPushButton*>("capture");
  auto* key = dialog.findChild<QComboBox*>("key");
  ASSERT_TRUE(capture && key);
  struct TCase {
    int qtKey;
    QString text;
    int code;
  };
  // The combo box has one item per key code, so the expected code is also the item index: K is
  // item 75, the code of the capital letter although the event carries a small "k".
  const TCase cases[] = {{Qt::Key_K, "k", 'K'},         {Qt::Key_7, "7", '7'},
                         {Qt::Key_MediaNext, "", 0xB0}, {Qt::Key_MediaPrevious, "", 0xB1},
                         {Qt::Key_MediaStop, "", 0xB2}, {Qt::Key_MediaTogglePlayPause, "", 0xB3}};
  for (const TCase& c : cases) {
    // One click captures one key, so each case starts the capture again.
    capture->click();
    // A modifier alone keeps the capture waiting.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // The events go to the combo box and not to the capture button, so the dialog must catch them
    // there. sendEvent delivers at once, which lets the events live on the stack and the index be
    // checked right after.
    QApplication::sendEvent(key, &shift);
    QKeyEvent press(QEvent::KeyPress, c.qtKey, Qt::NoModifier, c.text);
    QApplication::sendEvent(key, &press);
    EXPECT_EQ(key->currentIndex(), c.code) << c.code;
  }
  // The capture has ended: the next letter no longer changes the key.
  QKeyEvent later(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
  QApplication::sendEvent(key, &later);
  EXPECT_NE(key->currentIndex(), 'Q');

  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == "OK") button->click();
  // The last key captured, still there because the Q sent later was not taken.
  EXPECT_EQ(live.Entries()[0].Key, 0xB3);
}

// The key setup names keys as this platform does; the key file keeps the codes.
TEST_F(WindowsTest, KeySetupShowsThePlatformsKeyNames) {
  struct TCase {
    uint16_t code;
    const char* name;
  };
  // The codes follow Windows' virtual key numbering, where letters and digits equal their ASCII
  // codes but punctuation does not: 219 stands for "[" and 186 for ";".
  const TCase cases[] = {{'A', "A"},  {'7', "7"},           {112, "F1"},  {13, "Return"},
                         {219, "["},  {221, "]"},           {186, ";"},   {191, "/"},
                         {220, "\\"}, {0xB0, "Media Next"}, {37, "Left"}, {0, "NoAssign"}};
  for (const TCase& c : cases) EXPECT_EQ(PlatformKeyName(c.code).toStdString(), c.name) << c.code;
  // The modifiers come before the key in a fixed order, and the one passed as false leaves no
  // trace.
  EXPECT_EQ(PlatformKeyText(219, true, true, false).toStdString(), "Ctrl+Shift+[");
  // A code Qt has no key for keeps the key table's name.
  EXPECT_EQ(PlatformKeyName(0xF6).toStdString(), KeyName(0xF6));

  TKeyDef live;
  TKeySetupDialog dialog(live, nullptr);
  auto* key = dialog.findChild<QComboBox*>("key");
  ASSERT_TRUE(key);
  // An item shows its code in hexadecimal before the name: 219 is DB.
  EXPECT_EQ(key->itemText(219).toStdString(), "$DB [");
  // The punctuation keys of the usual layouts have their own names, not Windows' OEM ones.
  for (const int code : {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222, 226})
    EXPECT_EQ(key->itemText(code).indexOf(QStringLiteral("OEM_")), -1)
        << key->itemText(code).toStdString();
}

TEST_F(WindowsTest, SkinPreviewFollowsTheSelectionAndClearsForNoSkin) {
  // The temporary stream is closed at the end of the statement, so the preview reads a finished
  // file.
  std::ofstream(dir_ / "Blue.ski")
      << "[ID]\nFormat=RuvuraVide\nSkinName=Blue Night\nCreator=Someone\n";
  TSkinPreviewWindow preview;
  preview.ShowSkin(QString::fromStdString((dir_ / "Blue.ski").string()));
  EXPECT_TRUE(preview.Texts().contains(QStringLiteral("Blue Night")));
  EXPECT_EQ(preview.Picture().width(), 256);
  EXPECT_EQ(preview.Picture().height(), 128);
  // Moving onto a folder or a missing file must not leave the last skin shown.
  preview.ShowSkin(QString::fromStdString(dir_.string()));
  // Text and picture are checked apart, as clearing one does not clear the other.
  EXPECT_FALSE(preview.Texts().contains(QStringLiteral("Blue Night")));
  EXPECT_TRUE(preview.Picture().isNull());
}

TEST_F(WindowsTest, CatalogWindowShowsStatisticsAndOptimises) {
  TCatalog catalog(host_);
  catalog.Init((dir_ / "Catalog").string());
  {
    // The inner block closes this window before the catalog gets its first entries.
    TCatalogCompressWindow missing(catalog, host_, nullptr);  // no catalog files yet
    EXPECT_FALSE(missing.OptimiseButton()->isEnabled());
    EXPECT_FALSE(missing.DeleteButton()->isEnabled());
  }
  const std::string songs = (dir_ / "songs").string();
  fs::create_directories(songs);
  ASSERT_TRUE(catalog.StoreFolder(songs, {{"A.MDX", "first"}}));
  // The same file in the same folder again, so that the catalog holds a replaced entry for the
  // optimiser to remove.
  ASSERT_TRUE(catalog.StoreFolder(songs, {{"A.MDX", "second"}}));
  TCatalogCompressWindow window(catalog, host_, nullptr);
  ASSERT_TRUE(window.OptimiseButton()->isEnabled());
  // Column 0 holds the figures before optimising, column 1 those after it. Two stores of one file
  // give 2 in row 2 and 1 each in rows 3 and 4. Optimising brings row 2 down to 1 and row 4 to 0.
  EXPECT_EQ(window.Cell(2, 0), QStringLiteral("2"));
  EXPECT_EQ(window.Cell(3, 0), QStringLiteral("1"));
  EXPECT_EQ(window.Cell(4, 0), QStringLiteral("1"));
  // The second column stays blank until the optimiser has run.
  EXPECT_TRUE(window.Cell(2, 1).isEmpty());
  window.OptimiseButton()->click();
  EXPECT_EQ(window.Cell(2, 1), QStringLiteral("1"));
  EXPECT_EQ(window.Cell(4, 1), QStringLiteral("0"));
}

TEST_F(WindowsTest, VisualSetupControlsCarryEveryValue) {
  const TVisINI saved = VisINI;
  TVisSetupDialog dialog(host_, "", nullptr);
  // Two patterns with every flag opposite catch a control wired to the wrong value.
  for (bool on : {true, false}) {
    TVisSetupValues v;
    // Neighbouring flags mostly get opposite values within a round, and the numbers change between
    // rounds, so swapped or unconnected controls make the values read back differ.
    v.Page = on ? 3 : 1;
    v.AlreadyRefresh = on;
    v.EffectUse = !on;
    v.GradEnabled = on;
    v.FrameItem = on ? 7 : 0;
    v.FftItem = on ? 5 : 2;
    v.UseFadeout = !on;
    v.Draw9to16trk = on;
    v.RealKeys = !on;
    v.WaveAntialias = on;
    v.WaveZeroAjust = !on;
    v.BarDoubleSide = on;
    v.LineAntialias = !on;
    v.SonarAntialias = on;
    v.BaseColour = on ? 0x123456u : 0xFFC0C0u;
    v.Morph = on ? 5 : 127;
    dialog.SetValues(v);
    EXPECT_EQ(dialog.Values(), v) << on;
  }
  // The labels show the second round's values: 127 is 7F, and the colour is padded to eight
  // digits.
  EXPECT_EQ(dialog.MorphText(), QStringLiteral("カラーモーフィング ($7F)"));
  EXPECT_EQ(dialog.ColourText(), QStringLiteral("ベースカラー ($00FFC0C0)"));
  VisINI = saved;
}

TEST_F(WindowsTest, SetupDiscardAsksOnlyAfterAChange) {
  const TMainINI main = MainINI;
  host_.SetConfirmAnswer(Confirm::No);
  {
    TSetupDialog dialog(host_, "", nullptr);
    // Drops anything reported while the dialog was being built, so the check below sees only what
    // reject() causes.
    host_.ClearMessages();
    dialog.reject();  // nothing changed: closes without asking
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(host_.Messages().empty());
  }
  {
    TSetupDialog dialog(host_, "", nullptr);
    // A new dialog's result is already Rejected. The -1 is neither result, so finding it unchanged
    // after reject() proves that the dialog was not closed.
    dialog.setResult(-1);
    // Takes the current values and flips one, so that single flag is the whole difference from the
    // opening state.
    TSetupValues v = dialog.Values();
    v.SplashScreen = !v.SplashScreen;
    dialog.SetValues(v);
    dialog.reject();  // asked, and No keeps it open
    EXPECT_EQ(dialog.result(), -1);
  }
  MainINI = main;
}

TEST_F(WindowsTest, GeneralSetupControlsCarryEveryValue) {
  const TMainINI main = MainINI;
  TSetupDialog dialog(host_, "", nullptr);
  for (bool on : {true, false}) {
    TSetupValues v;
    v.Page = on ? 5 : 2;
    v.SplashScreen = on;
    v.Language = on ? "en" : "ja";
    v.BufferSizeText = on ? "4096" : "12345";
    v.DelayItem = on ? 9 : 0;
    v.PriorityItem = on ? 4 : 1;
    v.UseESC = !on;
    v.UseAnk2to1byte = on;
    v.TitleFontName = on ? "Mono A" : "Mono B";
    v.LoopText = on ? "7" : "42";
    v.FMCalc55k = !on;
    v.Interpolation = on;
    // The five numbers differ within each round, so two swapped sliders are noticed. The second
    // round includes 0 and 255. These are slider positions, not the mirrored volumes kept in the
    // settings.
    v.VolumeSliders =
        on ? std::array<int32_t, 5>{1, 2, 3, 4, 5} : std::array<int32_t, 5>{255, 0, 9, 8, 7};
    v.PPSUse = on;
    v.RhythmWithSSGEffect = !on;
    v.PMD86PCMMode = on;
    v.ADPCMPPZ8Emulate = !on;
    // This control and LoadInitADPCM are disabled for the user, yet they must still carry the
    // value they are given.
    v.DLLProgressLoad = on;
    v.LoadInitADPCM = !on;
    v.StartFolder = on ? "/start/" : "/s2/";
    v.CatalogFolder = on ? "/catalog/" : "/c2/";
    v.WaveLocalFolder = on ? "/wl/" : "/wl2/";
    v.WaveLocalEqualMDXFolder = !on;
    v.WaveNetworkFolder = on ? "/wn/" : "/wn2/";
    v.DefaultFolder = on ? "/def/" : "/def2/";
    v.YM2608Folder = on ? "/ym/" : "/ym2/";
    // Two folders first and one afterwards, so the second round fails if the list is added to and
    // not replaced.
    v.SampleFolders.Folders =
        on ? std::vector<std::string>{"/a/", "/b/"} : std::vector<std::string>{"/c/"};
    // Row 1 is the second folder, and -1 means that no row is selected.
    v.SampleFolders.Selected = on ? 1 : -1;
    v.SpcIntMode = on ? 3 : 1;
    v.DspPitch = on ? 2 : 0;
    v.SongLengthText = on ? "120" : "60";
    v.FadeLengthText = on ? "10" : "3";
    v.EnabledID666Length = on;
    v.DSPOptAnalog = on;
    v.DSPOptNoEcho = !on;
    v.DSPOptOldADPCM = on;
    v.DSPOptSurround = !on;
    v.DSPOptReverseStereo = on;
    dialog.SetValues(v);
    EXPECT_EQ(dialog.Values(), v) << on;
  }
  MainINI = main;
}

TEST_F(WindowsTest, AboutWindowEnablesTheLinkButtonOnlyOnAddresses) {
  TAboutPages pages;
  pages.TextPages = {{"Information", "report"}};
  // Row 1 is plain text and row 2 an address, the two kinds the window must tell apart.
  pages.UrlLines = {"", "Caption", "https://example.org/"};
  TAboutWindow window(pages, {}, nullptr);
  EXPECT_EQ(window.Pages()->currentIndex(), 0);
  window.UrlList()->setCurrentRow(2);
  EXPECT_TRUE(window.LinkButton()->isEnabled());
  EXPECT_EQ(window.Link()->text(), QStringLiteral("https://example.org/"));
  // Selected after the address on purpose: the button and the link text must go back, not just
  // start out disabled and empty.
  window.UrlList()->setCurrentRow(1);
  EXPECT_FALSE(window.LinkButton()->isEnabled());
  EXPECT_TRUE(window.Link()->text().isEmpty());
}

}  // namespace
}  // namespace hibiki::app
