// SPDX-License-Identifier: GPL-3.0-or-later
// The setup and visual setup dialogs on Qt's offscreen platform, driven through
// their controls: every control changed, OK stores each change in its setting,
// Cancel brings every setting back as it was when the dialog opened (also when
// the settings file written at the opening is gone by then).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "app/FolderDialog.h"
#include "app/SetupDialog.h"
#include "app/VisSetupDialog.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki::app {
namespace {

namespace fs = std::filesystem;

// Changes the setup and visual setup dialogs through their widgets and checks what reaches the
// global settings. A table of TControl rows drives most of it: ChangeAll finds each row's widget
// by object name, notes the setting as text and passes the new value to Change. The test then
// clicks the save or discard button and reads the same settings again. Both dialogs work on
// settings shared by the whole program, so the fixture resets them around each test. Settings are
// read back as text, a bool as "1" or "0", so one table can hold flags, numbers and paths.
std::string B(bool v) { return v ? "1" : "0"; }
std::string I(int32_t v) { return std::to_string(v); }

// One control: its name (the setting's), the value given to it ("toggle" for a
// check box), the setting read back and what it must hold after OK ("" for a
// toggle: the opposite of before).
struct TControl {
  // Also the object name that findChild looks for, so renaming a widget in a dialog breaks its row
  // here.
  const char* Name;
  // Read by kind of widget: text for a line edit or an editable combo box, an item index for a
  // fixed combo box, a position for a slider. A check box ignores it.
  QString Value;
  // Called once before the change and again after the dialog closes, so it has to read the live
  // setting and not a copy taken when the table was built.
  std::function<std::string()> Setting;
  // Can differ from Value, as the dialog may translate it: VolFM gets slider position 55 and must
  // be stored as 200.
  std::string Stored;
};

// Tries the widget's type by cast, as the table only knows names. A widget of some other kind is
// reported as a failure and left alone, and the test goes on with the next row.
void Change(QWidget* widget, const QString& value) {
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    // A click goes the way of the user's own, with the clicked signal, and flips whatever state
    // the box had. That is why a toggle row needs no value.
    box->click();
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (combo->isEditable()) {
      combo->setCurrentText(value);
    } else {
      // Value is the position in the list here, not the text shown: "4" picks the fifth item.
      combo->setCurrentIndex(value.toInt());
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(value);
  } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
    slider->setValue(value.toInt());
  } else {
    ADD_FAILURE() << "no way to change " << widget->objectName().toStdString();
  }
}

// Finds a button by its exact visible text, for buttons looked up without an object name. The
// first match wins, and nullptr comes back when no button has that text.
QPushButton* Button(QWidget& dialog, const char* text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == QString::fromUtf8(text)) return b;
  return nullptr;
}

// Answers the folder chooser that the next click opens with folder.
void ChooseInNextFolderDialog(const QString& folder) {
  // The chooser runs modally, so the click does not return until it closes. The zero timer fires
  // inside the chooser's own event loop, when it is the active modal widget. This function has
  // returned by then, hence the capture by value.
  QTimer::singleShot(0, [folder] {
    auto* chooser = qobject_cast<TFolderDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    chooser->SelectFolder(folder);
    chooser->accept();
  });
}

// Gives each test default settings, a directory of its own and a host without a user. The settings
// are global, so a change left behind would reach the next test.
class SettingsDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("hibiki_settingsdialogs_" + std::to_string(::getpid()));
    // Creates the parent directory too. The "chosen" folder is the one picked through the folder
    // chooser.
    fs::create_directories(dir_ / "chosen");
    host_.SetQuiet(true);
    ResetSettingsToDefaults();
  }
  void TearDown() override {
    ResetSettingsToDefaults();
    fs::remove_all(dir_);
  }
  // Changes every control of the table; returns the settings as they were.
  std::vector<std::string> ChangeAll(QDialog& dialog, const std::vector<TControl>& table) {
    std::vector<std::string> before;
    for (const TControl& c : table) {
      // Stored before the widget is looked up, so a missing control still takes its place and
      // before[i] keeps matching table[i]. It also has to come before the change, since the
      // expected value of a toggle is worked out from it.
      before.push_back(c.Setting());
      QWidget* widget = dialog.findChild<QWidget*>(QString::fromLatin1(c.Name));
      if (widget == nullptr) {
        ADD_FAILURE() << "no control " << c.Name;
        continue;
      }
      // A disabled check box would ignore the click, so this tells a locked control apart from one
      // that is not stored.
      EXPECT_TRUE(widget->isEnabled()) << c.Name;
      Change(widget, c.Value);
    }
    return before;
  }
  std::string SettingsFile() const { return (dir_ / "Hibiki.ini").string(); }

  fs::path dir_;
  PlainUiHost host_;
};

std::vector<TControl> SetupControls(const std::string& dir) {
  // The lambdas below are called long after this function has returned. They may capture by
  // reference because these names are themselves references to parts of the global settings, not
  // local objects.
  auto& sys = MainINI.SystemConfig;
  auto& convert = MainINI.ExtendConvert;
  auto& title = MainINI.TitleText;
  auto& fm = FMPMDINI;
  const QString d = QString::fromStdString(dir);
  // The volume rows expect 255 minus the slider position: 55 gives 200, 0 gives 255 and 255 gives
  // 0. DSoundSafeTime gives item 4 and expects 500, the value behind the item. In the other rows
  // with a Stored text the setting takes the value as given.
  return {
      {"SplashScreen", "toggle", [&] { return B(sys.SplashScreen); }, ""},
      {"SoundlakeBufferSize", "4096", [&] { return I(sys.SoundlakeBufferSize); }, "4096"},
      {"SoundlakeServiceURL", "http://example.org:8080/sl/",
       [&] { return sys.SoundlakeServiceURL; }, "http://example.org:8080/sl/"},
      {"DSoundSafeTime", "4", [&] { return I(sys.DSoundSafeTime); }, "500"},
      {"MainPriorityLevel", "1", [&] { return I(sys.MainPriorityLevel); }, "1"},
      {"UseESC", "toggle", [&] { return B(title.UseESC); }, ""},
      {"UseAnk2to1byte", "toggle", [&] { return B(title.UseAnk2to1byte); }, ""},
      {"FontName", "IPAGothic", [&] { return title.FontName; }, "IPAGothic"},
      {"LoopMax", "7", [&] { return I(sys.LoopMax); }, "7"},
      {"LoudnessNormalize", "toggle", [&] { return B(sys.LoudnessNormalize); }, ""},
      {"FMCalc55k", "toggle", [&] { return B(fm.FMCalc55k); }, ""},
      {"Interpolation", "toggle", [&] { return B(fm.Interpolation); }, ""},
      {"VolFM", "55", [&] { return I(fm.VolFM); }, "200"},
      {"VolSSG", "0", [&] { return I(fm.VolSSG); }, "255"},
      {"VolRhythm", "255", [&] { return I(fm.VolRhythm); }, "0"},
      {"VolADPCM", "100", [&] { return I(fm.VolADPCM); }, "155"},
      {"VolPPZ", "1", [&] { return I(fm.VolPPZ); }, "254"},
      {"PPSUse", "toggle", [&] { return B(fm.PPSUse); }, ""},
      {"RhythmWithSSGEffect", "toggle", [&] { return B(fm.RhythmWithSSGEffect); }, ""},
      {"PMD86PCMMode", "toggle", [&] { return B(fm.PMD86PCMMode); }, ""},
      {"ADPCMPPZ8Emulate", "toggle", [&] { return B(fm.ADPCMPPZ8Emulate); }, ""},
      {"WaveLocalPath", d + "/wl/", [&] { return convert.WaveLocalPath; }, dir + "/wl/"},
      {"WaveLocalEqualMDXFolder", "toggle", [&] { return B(convert.WaveLocalEqualMDXFolder); }, ""},
      {"WaveNetworkPath", d + "/wn/", [&] { return convert.WaveNetworkPath; }, dir + "/wn/"},
      {"DefPath", d + "/def/", [&] { return convert.DefPath; }, dir + "/def/"},
      {"PCMYM2608Path", d + "/ym/", [&] { return fm.PCMYM2608Path; }, dir + "/ym/"},
      {"IntMode", "0", [&] { return I(SPCINI.IntMode); }, "0"},
      {"DSPPitch", "2", [&] { return I(SPCINI.DSPPitch); }, "2"},
      {"DefaultSongLenSec", "123", [&] { return I(SPCINI.DefaultSongLenSec); }, "123"},
      {"DefaultFadeoutLenSec", "7", [&] { return I(SPCINI.DefaultFadeoutLenSec); }, "7"},
      {"EnabledID666Length", "toggle", [&] { return B(SPCINI.EnabledID666Length); }, ""},
      {"DSPOpt_Analog", "toggle", [&] { return B(SPCINI.DSPOpt_Analog); }, ""},
      {"DSPOpt_NoEcho", "toggle", [&] { return B(SPCINI.DSPOpt_NoEcho); }, ""},
      {"DSPOpt_OldADPCMDecompress", "toggle", [&] { return B(SPCINI.DSPOpt_OldADPCMDecompress); },
       ""},
      {"DSPOpt_SurroundSound", "toggle", [&] { return B(SPCINI.DSPOpt_SurroundSound); }, ""},
      {"DSPOpt_ReverseStereo", "toggle", [&] { return B(SPCINI.DSPOpt_ReverseStereo); }, ""},
  };
}

TEST_F(SettingsDialogsTest, SetupStoresEveryControlOnOk) {
  const std::vector<TControl> table = SetupControls(dir_.string());
  TSetupDialog dialog(host_, SettingsFile(), nullptr);
  EXPECT_TRUE(fs::exists(SettingsFile()));  // written when the dialog opens
  const std::vector<std::string> before = ChangeAll(dialog, table);
  // Shown, not changeable.
  for (const char* name : {"DLLProgressLoad", "LoadInitADPCM", "drv/Find"})
    EXPECT_FALSE(dialog.findChild<QWidget*>(name)->isEnabled()) << name;
  // A folder and a sample folder through the folder chooser.
  const QString chosen = QString::fromStdString((dir_ / "chosen").string());
  // Has to be queued before the click, because the click blocks until the chooser has been
  // answered.
  ChooseInNextFolderDialog(chosen);
  dialog.findChild<QPushButton*>("CatalogFilePath/Find")->click();
  ChooseInNextFolderDialog(chosen);
  dialog.findChild<QPushButton*>("PCMFMPPMDPath/Add")->click();
  auto* list = dialog.findChild<QListWidget*>("PCMFMPPMDPath");
  // The list starts from the defaults, so a count of one means that exactly the chosen folder was
  // added. The check of the first sample folder below builds on it.
  ASSERT_EQ(list->count(), 1);

  Button(dialog, "設定を保存する")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  for (size_t i = 0; i < table.size(); ++i) {
    const TControl& c = table[i];
    // An empty Stored marks a toggle: a setting that was "1" must now be "0", and the other way
    // round.
    const std::string stored = c.Stored.empty() ? (before[i] == "1" ? "0" : "1") : c.Stored;
    EXPECT_EQ(c.Setting(), stored) << c.Name;
  }
  // The chooser was given the folder without a final slash, and the setting must have one.
  EXPECT_EQ(MainINI.SystemConfig.CatalogFilePath, chosen.toStdString() + "/");
  EXPECT_EQ(FMPMDINI.PCMFMPPMDPath[0], chosen.toStdString() + "/");
}

TEST_F(SettingsDialogsTest, SetupCancelRestoresEverySetting) {
  const std::vector<TControl> table = SetupControls(dir_.string());
  // Not in the table, so it is kept and compared on its own.
  const std::string catalog = MainINI.SystemConfig.CatalogFilePath;
  TSetupDialog dialog(host_, SettingsFile(), nullptr);
  const std::vector<std::string> before = ChangeAll(dialog, table);
  fs::remove(SettingsFile());  // Cancel restores the copy kept at the opening
  // Discarding after a change asks for confirmation, so the answer has to be in place before the
  // click.
  host_.SetConfirmAnswer(Confirm::Yes);
  Button(dialog, "変更を破棄する")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  for (size_t i = 0; i < table.size(); ++i)
    EXPECT_EQ(table[i].Setting(), before[i]) << table[i].Name;
  EXPECT_EQ(MainINI.SystemConfig.CatalogFilePath, catalog);
}

// Tab follows each page from top to bottom: the general page's left column
// before its sound group, the YM2608 folder before the sample folder list below it.
TEST_F(SettingsDialogsTest, SetupTabOrderGoesDownThePage) {
  TSetupDialog dialog(host_, "", nullptr);
  QStringList chain;
  QWidget* widget = &dialog;
  // The focus chain is a ring that leads back to the dialog. The walk starts there too, so the end
  // is tested only after the first step. Widgets without an object name are passed over.
  do {
    if (!widget->objectName().isEmpty()) chain << widget->objectName();
    widget = widget->nextInFocusChain();
  } while (widget != &dialog);
  for (const QStringList& order :
       {QStringList{"SplashScreen", "SoundlakeBufferSize", "SoundlakeServiceURL", "DSoundSafeTime",
                    "MainPriorityLevel"},
        QStringList{"PCMYM2608Path", "PCMYM2608Path/Find", "PCMFMPPMDPath", "PCMFMPPMDPath/Add"}}) {
    // Compares neighbours in the expected order only, so other widgets may sit between two of them
    // without failing the test.
    for (qsizetype i = 1; i < order.size(); ++i)
      EXPECT_LT(chain.indexOf(order[i - 1]), chain.indexOf(order[i]))
          << order[i - 1].toStdString() << " before " << order[i].toStdString();
  }
}

// Built like SetupControls, on the visual settings. The two AnalyzeF rows pick list items and
// expect the number behind them: item 7 of AnalyzeFrame is stored as 100, item 3 of AnalyzeFFT as
// 4.
std::vector<TControl> VisControls() {
  auto& g = VisINI.VisGlobal;
  return {
      {"AlreadyRefresh", "toggle", [&] { return B(g.AlreadyRefresh); }, ""},
      {"EffectUse", "toggle", [&] { return B(g.EffectUse); }, ""},
      {"GradEnabled", "toggle", [&] { return B(g.GradEnabled); }, ""},
      {"AnalyzeFrame", "7", [&] { return I(g.AnalyzeFrame); }, "100"},
      {"AnalyzeFFT", "3", [&] { return I(g.AnalyzeFFT); }, "4"},
      {"UseFadeout", "toggle", [] { return B(VisINI.VisKeyboard.UseFadeout); }, ""},
      {"Draw9to16trk", "toggle", [] { return B(VisINI.VisKeyboard.Draw9to16trk); }, ""},
      {"RealKeys", "toggle", [] { return B(VisINI.VisKeyboard.RealKeys); }, ""},
      {"WaveAntialias", "toggle", [] { return B(VisINI.VisSpeana.WaveAntialias); }, ""},
      {"WaveZeroAjust", "toggle", [] { return B(VisINI.VisSpeana.WaveZeroAjust); }, ""},
      {"BarDoubleSide", "toggle", [] { return B(VisINI.VisSpeana.BarDoubleSide); }, ""},
      {"LineAntialias", "toggle", [] { return B(VisINI.VisSpeana.LineAntialias); }, ""},
      {"Antialias", "toggle", [] { return B(VisINI.VisSonar.Antialias); }, ""},
      {"BaseColorMorph", "9", [] { return I(VisINI.VisSonar.BaseColorMorph); }, "9"},
  };
}

TEST_F(SettingsDialogsTest, VisualSetupStoresOnOkAndCancelRestores) {
  const std::vector<TControl> table = VisControls();
  // Each round builds a new dialog, since the click closes it and the state to return to is the
  // one at its opening.
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // The OK round leaves the changed values in the global settings. Without the reset the Cancel
    // round would start from those and not from the defaults.
    ResetSettingsToDefaults();
    TVisSetupDialog dialog(host_, SettingsFile(), nullptr);
    // The first round deletes the file further down, so in the second round this shows that the
    // new dialog has written it again.
    EXPECT_TRUE(fs::exists(SettingsFile()));
    const std::vector<std::string> before = ChangeAll(dialog, table);
    // Gone before either button is clicked, so neither storing nor restoring can lean on the file.
    fs::remove(SettingsFile());
    Button(dialog, ok ? "設定を保存する" : "変更を破棄する")->click();
    EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    for (size_t i = 0; i < table.size(); ++i) {
      const TControl& c = table[i];
      const std::string stored = c.Stored.empty() ? (before[i] == "1" ? "0" : "1") : c.Stored;
      EXPECT_EQ(c.Setting(), ok ? stored : before[i]) << c.Name;
    }
  }
}

}  // namespace
}  // namespace hibiki::app
