/*
 * Pins down the order in which the data folder is chosen: the home variable first, then an install
 * folder that can be written to, then a per-user folder under XDG_DATA_HOME or HOME. The fixture
 * is needed because the choice rests on environment variables and an install folder shared by the
 * whole process.
 */
#include "util/ProgramFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "TempDataFolder.h"

namespace hibiki {
namespace {

// Restores the environment variables and the install folder a test changes.
class ProgramFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {kHomeEnvironmentVariable, "XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // An unset variable is kept as nullopt, apart from one set to an empty string, so that it
      // can be unset again.
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  // Runs after the test body, so after a local TempDataFolder has unset the home variable; the
  // saved values have the last word.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name, value->c_str(), 1);
      else ::unsetenv(name);
    }
    SetInstallFolder("");
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(ProgramFoldersTest, HomeVariableWins) {
  testing::TempDataFolder home;
  EXPECT_EQ(DataFolder(), home.Path() + "/");
  SetDataFolder(home.File("new/sub"));
  EXPECT_EQ(DataFolder(), home.File("new/sub") + "/");
  EXPECT_TRUE(std::filesystem::is_directory(home.File("new/sub")));
}

TEST_F(ProgramFoldersTest, WritableInstallFolderIsTheDataFolder) {
  // Its constructor sets the home variable, so the variable has to be unset after this line, not
  // before.
  testing::TempDataFolder temp;
  ::unsetenv(kHomeEnvironmentVariable);
  SetInstallFolder(temp.Path());
  EXPECT_EQ(InstallFolder(), temp.Path() + "/");
  EXPECT_EQ(DataFolder(), temp.Path() + "/");
}

TEST_F(ProgramFoldersTest, OtherwiseAPerUserFolder) {
  testing::TempDataFolder temp;
  ::unsetenv(kHomeEnvironmentVariable);
  // A folder that does not exist cannot be the data folder, so the choice moves on.
  SetInstallFolder(temp.File("not-there"));
  ::setenv("XDG_DATA_HOME", temp.File("xdg").c_str(), 1);
  EXPECT_EQ(DataFolder(), temp.File("xdg/Hibiki") + "/");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", temp.File("user").c_str(), 1);
  // The relative XDG_DATA_HOME is passed over in favour of HOME.
  EXPECT_EQ(DataFolder(), temp.File("user/.local/share/Hibiki") + "/");
  EXPECT_TRUE(std::filesystem::is_directory(temp.File("user/.local/share/Hibiki")));
}

TEST_F(ProgramFoldersTest, HomeOption) {
  struct Case {
    std::vector<std::string> args, rest;
    bool ok;
    const char* home;
  } cases[] = {
      {{"tool", "--home", "/h1", "song.mdx"}, {"tool", "song.mdx"}, true, "/h1"},
      {{"tool", "--home=/h2"}, {"tool"}, true, "/h2"},
      {{"tool", "song.mdx"}, {"tool", "song.mdx"}, true, nullptr},
      {{"tool", "--home"}, {"tool", "--home"}, false, nullptr},
  };
  for (Case& c : cases) {
    ::unsetenv(kHomeEnvironmentVariable);
    // Edits the argument list in place, taking out the option and its value. A --home without a
    // value fails and leaves both the list and the variable untouched.
    EXPECT_EQ(ApplyHomeOption(c.args), c.ok);
    EXPECT_EQ(c.args, c.rest);
    const char* v = std::getenv(kHomeEnvironmentVariable);
    if (c.home) {
      ASSERT_NE(v, nullptr);
      EXPECT_STREQ(v, c.home);
    } else {
      EXPECT_EQ(v, nullptr);
    }
  }
}

TEST(ProgramFolders, Separators) {
  EXPECT_EQ(WithTrailingSeparator("/a"), "/a/");
  EXPECT_EQ(WithTrailingSeparator("/a/"), "/a/");
  EXPECT_EQ(WithTrailingSeparator(""), "");
  EXPECT_EQ(WithoutTrailingSeparator("/a/"), "/a");
  EXPECT_EQ(WithoutTrailingSeparator("/"), "/");
}

}  // namespace
}  // namespace hibiki
