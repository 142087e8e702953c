// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a skin file: only an existing file becomes the current skin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ui/core/SkinChoice.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Offers ChooseSkinFile several paths and checks whether the current skin name in the settings
// changes. SetUp makes a folder with one real skin file and saves the setting, and TearDown
// restores both. An accepted path is also where the skin dialog starts next time.
class SkinChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("hibiki_skinchoice_" + std::to_string(::getpid()));
    // A directory with a skin's extension: existing under the right name is not enough, it has to
    // be a file.
    fs::create_directories(folder_ / "Folder.ski");
    std::ofstream(folder_ / "Other.ski") << "[ID]\nSkinName=Other\n";
    saved_ = MainINI.SystemConfig.SKIFilename;
    // Only compared as text, to show that a refused path leaves the earlier choice untouched.
    MainINI.SystemConfig.SKIFilename = "/install/Hibiki.ski";
  }
  void TearDown() override {
    MainINI.SystemConfig.SKIFilename = saved_;
    fs::remove_all(folder_);
  }
  fs::path folder_;
  std::string saved_;
};

TEST_F(SkinChoiceTest, OnlyAnExistingFileBecomesTheCurrentSkin) {
  for (const std::string& bad :
       {std::string(), (folder_ / "Missing.ski").string(), (folder_ / "Folder.ski").string()}) {
    EXPECT_FALSE(ChooseSkinFile(bad)) << bad;
    EXPECT_EQ(MainINI.SystemConfig.SKIFilename, "/install/Hibiki.ski") << bad;
  }
  const std::string good = (folder_ / "Other.ski").string();
  EXPECT_TRUE(ChooseSkinFile(good));
  EXPECT_EQ(MainINI.SystemConfig.SKIFilename, good);
  EXPECT_EQ(SkinDialogStartFile(), good);
}

}  // namespace
}  // namespace hibiki
