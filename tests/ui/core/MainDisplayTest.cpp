// The window's display composed from the program archive and a skin: what it
// reports when one of them is missing, and that a failed skin reload keeps the
// pictures it had.
#include "ui/core/MainDisplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "util/Settings.h"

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
  EXPECT_EQ(std::memcmp(after.Row(0), before.Row(0), static_cast<size_t>(before.Width()) * before.Height() * 3), 0);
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
      bytes.insert(bytes.end(), p->Row(0), p->Row(0) + static_cast<size_t>(p->Width()) * p->Height() * 3);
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

}  // namespace
}  // namespace hibiki
