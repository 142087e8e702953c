// SPDX-License-Identifier: GPL-3.0-or-later
// Song-given sample names are found in sub-folders and in any letter case,
// and never outside the folders they are looked up in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "samplefile/SampleFile.h"

namespace hibiki::samplefile {
namespace {
namespace fs = std::filesystem;

class SampleFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) /
            ("samplefile-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "songs" / "PDX");
    fs::create_directories(root_ / "outside");
    Touch(root_ / "songs" / "DRA00.PDX");
    Touch(root_ / "songs" / "PDX" / "Kick.pdx");
    Touch(root_ / "outside" / "x.pdx");
    Touch(root_ / "x.pdx");
  }
  void TearDown() override { fs::remove_all(root_); }
  static void Touch(const fs::path& p) { std::ofstream(p) << "bank"; }
  std::string Songs() const { return (root_ / "songs").string(); }

  fs::path root_;
};

TEST(SampleNameParts, SplitsAndDropsWhatCannotBeLookedUp) {
  struct Case {
    std::string name;
    std::vector<std::string> parts;
  } cases[] = {
      {"DRA00.PDX", {"DRA00.PDX"}},
      {"PDX\\DRA00.PDX", {"PDX", "DRA00.PDX"}},
      {"\\PDX\\DRA00.PDX", {"PDX", "DRA00.PDX"}},
      {"A:\\PDX\\DRA00.PDX", {"PDX", "DRA00.PDX"}},
      {"PDX/./X.PDX", {"PDX", "X.PDX"}},
      {"PDX\\\\X.PDX", {"PDX", "X.PDX"}},
      {"../../../../tmp/x", {"x"}},
      {"/tmp/x.pdx", {"tmp", "x.pdx"}},
      {"PDX\\..\\..\\x.pdx", {"x.pdx"}},
      {"..", {}},
      {"", {}},
      {std::string("a\0b", 3), {}},
      {std::string(256, 'a'), {}},
      // 0x95 0x5C is one Shift-JIS character, not a separator.
      {"\x95\x5C.pdx", {"\x95\x5C.pdx"}},
  };
  for (const auto& c : cases) EXPECT_EQ(NameParts(c.name), c.parts) << c.name;
}

TEST_F(SampleFileTest, FindsSubFoldersInAnyLetterCase) {
  EXPECT_EQ(FindInFolder(Songs(), "dra00.pdx"), (root_ / "songs" / "DRA00.PDX").string());
  EXPECT_EQ(FindInFolder(Songs(), "PDX\\KICK.PDX"),
            (root_ / "songs" / "PDX" / "Kick.pdx").string());
  EXPECT_EQ(FindInFolder(Songs(), "A:\\pdx\\kick.PDX"),
            (root_ / "songs" / "PDX" / "Kick.pdx").string());
  EXPECT_EQ(FindInFolder(Songs(), "PDX"), "") << "a folder is not a sample file";
  EXPECT_EQ(FindInFolder(Songs(), "none.pdx"), "");
}

// Songs name their files in code page 932; on this system the files of a set
// are mostly named in UTF-8, sometimes still by the old bytes.
TEST_F(SampleFileTest, JapaneseNamesAreFoundInUtf8AndByTheirOldBytes) {
  const std::string dracula = "\x83\x68\x83\x89\x83\x4C\x83\x85\x83\x89";  // ドラキュラ
  const std::string table = "\x95\x5C";                                            // 表
  fs::create_directories(root_ / "songs" / "表");
  Touch(root_ / "songs" / "ドラキュラ.PDX");
  Touch(root_ / "songs" / "表" / "音色.pdx");
  Touch(root_ / "songs" / (table + ".pdx"));
  EXPECT_EQ(FindInFolder(Songs(), dracula + ".pdx"), (root_ / "songs" / "ドラキュラ.PDX").string());
  EXPECT_EQ(FindInFolder(Songs(), table + "\\\x89\xB9\x90\x46.PDX"),
            (root_ / "songs" / "表" / "音色.pdx").string());
  // A file still named by the song's own bytes is found as before.
  EXPECT_EQ(FindInFolder(Songs(), table + ".pdx"), (root_ / "songs" / (table + ".pdx")).string());
  // Bytes that are no code page 932 text find nothing.
  EXPECT_EQ(FindInFolder(Songs(), "\xFF\xFE.pdx"), "");
}

TEST_F(SampleFileTest, NamesThatClimbOrAreAbsoluteStayInside) {
  const std::string outside = (root_ / "outside" / "x.pdx").string();
  for (const std::string& name :
       std::vector<std::string>{"../outside/x.pdx", "..\\outside\\x.pdx", outside, "../x.pdx"})
    EXPECT_EQ(FindInFolder(Songs(), name), "") << name;
  // The file name alone is still looked up inside.
  Touch(root_ / "songs" / "x.pdx");
  EXPECT_EQ(FindInFolder(Songs(), "../../../../outside/x.pdx"),
            (root_ / "songs" / "x.pdx").string());
}

TEST_F(SampleFileTest, FoldersAreTriedInOrder) {
  fs::create_directories(root_ / "banks");
  Touch(root_ / "banks" / "DRA00.PDX");
  Touch(root_ / "banks" / "ONLY.PDX");
  const std::vector<std::string> folders{Songs(), (root_ / "banks").string()};
  EXPECT_EQ(FindInFolders(folders, "DRA00.PDX"), (root_ / "songs" / "DRA00.PDX").string());
  EXPECT_EQ(FindInFolders(folders, "only.pdx"), (root_ / "banks" / "ONLY.PDX").string());
  EXPECT_EQ(FindInFolders({}, "DRA00.PDX"), "");
}

}  // namespace
}  // namespace hibiki::samplefile
