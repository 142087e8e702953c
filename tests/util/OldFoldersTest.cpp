// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "TempDataFolder.h"
#include "util/OldFolders.h"
#include "util/ProgramFolders.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Tests the move of a user's files from one earlier folder into separate config, cache and data
// folders. Each test builds a home in a temporary folder, points the environment at it and calls
// MoveOldProgramFiles, whose result names the old folder and whatever could not be moved. The
// environment belongs to the whole process, so the fixture records the variables before each test
// and restores them afterwards.
class OldFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {kHomeEnvironmentVariable, "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                             "XDG_CACHE_HOME", "XDG_STATE_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // An unset variable is kept as nullopt, so that TearDown can unset it again instead of
      // leaving it empty.
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
  }
  // A user whose files sit in the earlier single folder ~/.local/share/Hibiki.
  void UseFreshHome(const testing::TempDataFolder& temp) {
    ::unsetenv(kHomeEnvironmentVariable);
    // With these unset, the new folders fall back to their defaults below HOME, which is the
    // temporary folder.
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      ::unsetenv(name);
    ::setenv("HOME", temp.Path().c_str(), 1);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(OldFoldersTest, MovesTheEarlierFolderOnceAndRewritesItsFolderValues) {
  testing::TempDataFolder temp;
  UseFreshHome(temp);
  const std::string old = temp.File(".local/share/Hibiki/");
  fs::create_directories(old + "Catalog");
  fs::create_directories(old + "MXDRV_PDX");
  temp.Write(".local/share/Hibiki/Catalog/catalog.idx", "idx");
  temp.Write(".local/share/Hibiki/MXDRV_PDX/A.PDX", "pdx");
  temp.Write(".local/share/Hibiki/Hibiki.key", "keys");
  // The first two values name folders that move and must follow them. The third only begins with
  // the same characters as MXDRV_PDX and is another folder, so it must stay as written.
  temp.Write(".local/share/Hibiki/Hibiki.ini", "[SystemConfig]\nCatalogFilePath=" + old +
                                                   "Catalog\n[Kagura]\nPDXFilePath=" + old +
                                                   "MXDRV_PDX\nOther=" + old + "MXDRV_PDXother\n");

  const TOldFolderMove move = MoveOldProgramFiles();
  EXPECT_EQ(move.from, old);
  EXPECT_TRUE(move.failed.empty());
  EXPECT_EQ(temp.Read(".config/hibiki/Hibiki.key"), "keys");
  EXPECT_EQ(temp.Read(".cache/hibiki/Catalog/catalog.idx"), "idx");
  // The old and new data folders differ only in the case of the H, so this test needs a file
  // system that tells them apart.
  EXPECT_EQ(temp.Read(".local/share/hibiki/MXDRV_PDX/A.PDX"), "pdx");
  EXPECT_EQ(temp.Read(".config/hibiki/Hibiki.ini"),
            "[SystemConfig]\nCatalogFilePath=" + temp.File(".cache/hibiki/Catalog") +
                "\n[Kagura]\nPDXFilePath=" + temp.File(".local/share/hibiki/MXDRV_PDX") +
                "\nOther=" + old + "MXDRV_PDXother\n");
  EXPECT_FALSE(fs::exists(old + "Hibiki.ini"));
  EXPECT_NE(OldFolderMoveMessage(move).find(old), std::string::npos);

  // Once the new folder has settings nothing moves again.
  temp.Write(".local/share/Hibiki/Hibiki.ini", "[SystemConfig]\n");
  EXPECT_TRUE(MoveOldProgramFiles().from.empty());
  EXPECT_EQ(OldFolderMoveMessage(MoveOldProgramFiles()), "");
}

TEST_F(OldFoldersTest, WhatCannotMoveStaysWhereItWasAndIsNamed) {
  testing::TempDataFolder temp;
  UseFreshHome(temp);
  fs::create_directories(temp.File(".local/share/Hibiki/FontCache"));
  temp.Write(".local/share/Hibiki/Hibiki.ini", "[SystemConfig]\n");
  fs::create_directories(temp.File(".cache/hibiki/FontCache"));  // already there: kept
  const TOldFolderMove move = MoveOldProgramFiles();
  // The target folder already exists, so FontCache is neither merged nor overwritten. The settings
  // file still moves, as one failure does not stop the rest.
  ASSERT_EQ(move.failed.size(), 1u);
  EXPECT_NE(move.failed[0].find("FontCache"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(temp.File(".local/share/Hibiki/FontCache")));
  EXPECT_TRUE(fs::exists(temp.File(".config/hibiki/Hibiki.ini")));
  EXPECT_NE(OldFolderMoveMessage(move).find("FontCache"), std::string::npos);
}

TEST_F(OldFoldersTest, NothingMovesWithOneFolderForEverything) {
  testing::TempDataFolder temp;
  fs::create_directories(temp.File(".local/share/Hibiki"));
  temp.Write(".local/share/Hibiki/Hibiki.ini", "[SystemConfig]\n");
  ::setenv("HOME", temp.Path().c_str(), 1);
  // With one folder set for everything there are no separate places to move to, so the old folder
  // is left alone although it lies below HOME and has settings.
  SetDataFolder(temp.File("home"));
  EXPECT_TRUE(OldProgramFolders().empty());
  EXPECT_TRUE(MoveOldProgramFiles().from.empty());
  EXPECT_TRUE(fs::exists(temp.File(".local/share/Hibiki/Hibiki.ini")));
}

}  // namespace
}  // namespace hibiki
