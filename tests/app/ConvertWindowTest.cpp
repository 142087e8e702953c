// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion window on the offscreen platform, opened by its command from
// the main window: a run writes the same file as hibiki-cli render with the
// same settings, a second run asks about every existing output and "スキップ"
// leaves that file as it was, and the list's limits and messages hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/ConvertWindow.h"
#include "app/Id3Dialog.h"
#include "app/MainWindow.h"
#include "app/MppSetupDialog.h"
#include "engine/driver/SndDrv.h"
#include "util/ProgramFolders.h"
#include "util/Settings.h"

namespace hibiki::app {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ConvertWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() /
            ("hibiki-convert-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_ / "out");
    fs::create_directories(home_ / "songs");
    for (const char* name : {"01_morning.mdx", "hibikidr.pdx"})
      fs::copy_file(fs::path(HIBIKI_BIN_DIR) / "Demo" / name, home_ / "songs" / name);
    SetDataFolder(home_.string());
    setenv("HIBIKI_PLUGIN_DIR", HIBIKI_PLUGIN_DIR, 1);
    SetInstallFolder(fs::path(HIBIKI_PLUGIN_DIR).parent_path().string());
    ResetSettingsToDefaults();
    main_ = std::make_unique<TMain>(TMainOptions{{}, true});
    ASSERT_FALSE(main_->Terminated());
    main_->show();
    QApplication::processEvents();
    MainINI.ExtendConvert.WaveLocalPath = (home_ / "out").string();
    MainINI.ExtendConvert.WaveLocalEqualMDXFolder = false;
    ASSERT_TRUE(main_->Commands().Execute(210));  // OpenFileOutputWindow
    window_ = main_->ConvertWindow();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(window_->isVisible());
    window_->showMessage = [this](const std::string& text) { messages_.push_back(text); };
  }
  void TearDown() override {
    main_.reset();
    SetInstallFolder(ExecutableFolder());
    sdResetForTests();
    fs::remove_all(home_);
  }
  std::string Song() const { return (home_ / "songs" / "01_morning.mdx").string(); }

  fs::path home_;
  std::unique_ptr<TMain> main_;
  TConvertWindow* window_ = nullptr;
  std::vector<std::string> messages_;
};

TEST_F(ConvertWindowTest, ARunWritesTheSameFileAsTheCommandLine) {
  window_->AddDroppedFiles({Song()});
  ASSERT_EQ(window_->List().Count(), 1u);
  TMPPSetting& s = window_->List().Settings();
  s.LoopMax = 1;
  s.StartBlankTime = 120;
  s.EndBlankTime = 80;
  s.TotalVolume = 900;
  s.PCMRate = 48000;
  window_->Create();
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_EQ(window_->InformationText(), TConvertWindow::kProcessedText);
  EXPECT_TRUE(main_->isVisible());  // shown again after the run
  EXPECT_FALSE(main_->Flags().ModalDialogOpen());
  const fs::path made = home_ / "out" / "01_morning.wav";
  ASSERT_TRUE(fs::exists(made));

  const fs::path cli = home_ / "cli.wav";
  const std::string command =
      "'" + std::string(HIBIKI_BIN_DIR) + "/hibiki-cli' --home '" + home_.string() + "' render '" +
      Song() + "' -o '" + cli.string() +
      "' --loops 1 --head-ms 120 --tail-ms 80 --volume 900 --rate 48000 >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string a = Bytes(made);
  const std::string b = Bytes(cli);
  EXPECT_GT(a.size(), 48000u * 4);
  EXPECT_TRUE(a == b) << a.size() << " vs " << b.size();
}

TEST_F(ConvertWindowTest, ASecondRunAsksAboutEveryExistingOutputAndSkipLeavesItAlone) {
  window_->AddSong(Song(), "morning");
  std::ofstream(home_ / "songs" / "copy.mdx") << Bytes(Song());
  window_->AddSong((home_ / "songs" / "copy.mdx").string(), "copy");
  window_->List().Settings().LoopMax = 1;
  window_->List().Settings().PCMRate = 22050;
  window_->Create();
  ASSERT_TRUE(messages_.empty());
  ASSERT_TRUE(fs::exists(home_ / "out" / "copy.wav"));
  std::ofstream(home_ / "out" / "copy.wav", std::ios::trunc) << "kept";
  std::vector<std::pair<int, int>> asked;
  window_->askExisting = [&](int n, int count, const TencFile&) {
    // The run is a modal state of the program: the main window hidden, the
    // output engine held off.
    EXPECT_TRUE(main_->Flags().ModalDialogOpen());
    EXPECT_FALSE(main_->isVisible());
    EXPECT_TRUE(window_->Converting());
    asked.emplace_back(n, count);
    return n == 2 ? TExistingAnswer::Skip : TExistingAnswer::Overwrite;
  };
  window_->Create();
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  EXPECT_EQ(Bytes(home_ / "out" / "copy.wav"), "kept");
  // "中断" converts nothing.
  fs::remove(home_ / "out" / "01_morning.wav");
  std::ofstream(home_ / "out" / "01_morning.wav") << "older";
  window_->askExisting = [&](int, int, const TencFile&) { return TExistingAnswer::Abort; };
  window_->Create();
  EXPECT_EQ(Bytes(home_ / "out" / "01_morning.wav"), "older");
}

TEST_F(ConvertWindowTest, Mp3IsEncodedWithItsTagBlockAndTheWavIsGone) {
  window_->AddSong(Song(), "morning");
  window_->List().Settings().LoopMax = 1;
  window_->List().Settings().FileFormat = 1;
  window_->List().Settings().MP3BitRate = 13;
  window_->Create();
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  const std::string mp3 = Bytes(home_ / "out" / "01_morning.mp3");
  ASSERT_GT(mp3.size(), 256u);
  EXPECT_EQ(mp3.substr(mp3.size() - 128, 3), "TAG");
  EXPECT_EQ(mp3.substr(mp3.size() - 125, 7), "morning");
  EXPECT_FALSE(fs::exists(home_ / "out" / "01_morning.wav"));
  // The list is kept in the automatic list file at shut-down, the rectangle in the settings.
  window_->setGeometry(30, 40, 500, 260);
  main_.reset();
  EXPECT_EQ(MainINI.WavesOut.PosWidth, 500);
  EXPECT_EQ(MainINI.WavesOut.PosHeight, 260);
  EXPECT_NE(Bytes(home_ / "Hibiki.mpp").find("FullPath=" + Song()), std::string::npos);
}

// A song dragged from the main window's list arrives with its title; files from
// a file manager are checked one by one and their errors told once.
TEST_F(ConvertWindowTest, DropsAddSongsAndSummariseTheirErrors) {
  QMimeData entry;
  entry.setData(kConvertEntryMime,
                QByteArray::fromStdString(Song() + "\n" + "\x83\x65\x83\x58\x83\x67"));
  QDropEvent fromList(QPointF(10, 10), Qt::CopyAction, &entry, Qt::LeftButton, Qt::NoModifier);
  static_cast<QObject*>(window_)->event(&fromList);  // the drop itself, without a drag session
  ASSERT_EQ(window_->List().Count(), 1u);
  EXPECT_EQ(window_->List().Entries()[0].Title, "\x83\x65\x83\x58\x83\x67");
  EXPECT_EQ(window_->List().Entries()[0].WaveFilename, (home_ / "out" / "01_morning.wav").string());

  std::ofstream(home_ / "notes.txt") << "x";
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(Song())),
                 QUrl::fromLocalFile(QString::fromStdString((home_ / "notes.txt").string())),
                 QUrl::fromLocalFile(QString::fromStdString((home_ / "songs").string())),
                 QUrl::fromLocalFile(QString::fromStdString((home_ / "gone.mdx").string()))});
  QDropEvent fromFiles(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  static_cast<QObject*>(window_)->event(&fromFiles);
  EXPECT_EQ(window_->List().Count(), 2u);
  EXPECT_EQ(messages_, std::vector<std::string>{
                           "以下のエラーが検出されました。\n\nフォルダ内一括登録は未対応です。\n"
                           "ファイルが見つかりませんでした。\n対応していないファイル形式です。\n"});
}

// The dialogs' read-back: a five-digit year keeps four characters; MP3 at 96 kHz
// keeps the settings dialog open with its message; bad numbers fall back.
TEST_F(ConvertWindowTest, TheDialogsReadTheirFieldsBackByTheListRules) {
  TID3 tag = TagFromTitle("title");
  tag.Year = "1990";
  TId3Dialog id3(tag, window_);
  id3.findChildren<QComboBox*>().at(1)->setEditText("19871");
  id3.findChildren<QLineEdit*>().at(0)->setText(QString::fromUtf8("テスト") + QString(40, 'x'));
  const TID3 edited = id3.Tag();
  EXPECT_EQ(edited.Year, "1987");
  EXPECT_EQ(edited.Title.size(), 30u);  // cut at 30 bytes of code page 932

  TMppSetupDialog setup(TMPPSetting{}, window_->Mp3(), window_);
  setup.showMessage = [this](const std::string& text) { messages_.push_back(text); };
  const auto combos = setup.findChildren<QComboBox*>();
  combos.at(0)->setCurrentIndex(3);  // 96000Hz
  combos.at(1)->setCurrentIndex(1);  // MP3
  EXPECT_FALSE(setup.Store());
  EXPECT_EQ(messages_, std::vector<std::string>{kMp3At96kText});
  combos.at(0)->setCurrentIndex(2);
  const auto edits = setup.findChildren<QLineEdit*>();
  edits.at(0)->setText("20000");  // volume outside 0..16384
  edits.at(1)->setText("0");      // loops outside 1..99
  edits.at(2)->setText("-5");     // head silence
  EXPECT_TRUE(setup.Store());
  EXPECT_EQ(setup.Settings().TotalVolume, 1024);
  EXPECT_EQ(setup.Settings().LoopMax, 2);
  EXPECT_EQ(setup.Settings().StartBlankTime, 0);
  EXPECT_EQ(setup.Settings().PCMRate, 48000);
  EXPECT_EQ(setup.Settings().FileFormat, 1);
}

}  // namespace
}  // namespace hibiki::app
