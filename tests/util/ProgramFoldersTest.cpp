// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "TempDataFolder.h"
#include "util/ProgramFolders.h"

namespace hibiki {
namespace {

// Restores the environment variables and the install folder a test changes.
class ProgramFoldersTest : public ::testing::Test {
 protected:
  // Runs before the test body creates its TempDataFolder, so the values saved are those from
  // outside the test.
  void SetUp() override {
    for (const char* name : {kHomeEnvironmentVariable, "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                             "XDG_CACHE_HOME", "XDG_STATE_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // The optional tells an unset variable from an empty one; TearDown unsets the first and sets
      // the second.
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
    SetInstallFolder("");
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(ProgramFoldersTest, HomeVariableHoldsEverything) {
  testing::TempDataFolder home;
  // Creating the TempDataFolder is enough to make it the program's home, so all four functions
  // give the same folder. Tests of the separate folders must unset the home variable first.
  for (const std::string& folder : {ConfigFolder(), CacheFolder(), StateFolder(), DataFolder()})
    EXPECT_EQ(folder, home.Path() + "/");
  SetDataFolder(home.File("new/sub"));
  EXPECT_EQ(ConfigFolder(), home.File("new/sub") + "/");
  // The nested folder did not exist before; it is made on the way, parents included.
  EXPECT_TRUE(std::filesystem::is_directory(home.File("new/sub")));
}

TEST_F(ProgramFoldersTest, OtherwiseTheXdgFoldersOfTheUser) {
  testing::TempDataFolder temp;
  ::unsetenv(kHomeEnvironmentVariable);
  ::setenv("HOME", temp.File("user").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", temp.File("cfg").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", temp.File("cache").c_str(), 1);
  ::setenv("XDG_STATE_HOME", temp.File("state").c_str(), 1);
  ::setenv("XDG_DATA_HOME", temp.File("data").c_str(), 1);
  // The program's own name is added below each base folder, and the result ends with a separator
  // so that file names can be appended directly.
  EXPECT_EQ(ConfigFolder(), temp.File("cfg/hibiki/"));
  EXPECT_EQ(CacheFolder(), temp.File("cache/hibiki/"));
  EXPECT_EQ(StateFolder(), temp.File("state/hibiki/"));
  EXPECT_EQ(DataFolder(), temp.File("data/hibiki/"));
  // Asking for a folder also creates it.
  EXPECT_TRUE(std::filesystem::is_directory(temp.File("state/hibiki")));
  // Relative values are not base folders: the defaults below HOME take their place.
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
    ::setenv(name, "relative/ignored", 1);
  EXPECT_EQ(ConfigFolder(), temp.File("user/.config/hibiki/"));
  EXPECT_EQ(CacheFolder(), temp.File("user/.cache/hibiki/"));
  EXPECT_EQ(StateFolder(), temp.File("user/.local/state/hibiki/"));
  EXPECT_EQ(DataFolder(), temp.File("user/.local/share/hibiki/"));
}

TEST_F(ProgramFoldersTest, MusicFolderFromTheUserDirsFile) {
  testing::TempDataFolder temp;
  ::setenv("HOME", temp.Path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", temp.File("cfg").c_str(), 1);
  EXPECT_EQ(MusicFolder(), temp.Path() + "/");  // no user-dirs.dirs: the home folder
  std::filesystem::create_directories(temp.File("cfg"));
  std::filesystem::create_directories(temp.File("Songs"));
  // The file is looked up in the config base folder itself, not in the program's folder below it.
  // $HOME inside a value is replaced, and lines for other folders are passed over.
  temp.Write("cfg/user-dirs.dirs",
             "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Songs\"\n");
  EXPECT_EQ(MusicFolder(), temp.File("Songs/"));
  temp.Write("cfg/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Missing\"\n");
  // A music folder that is named but does not exist counts as none, so the home folder is used
  // again.
  EXPECT_EQ(MusicFolder(), temp.Path() + "/");
}

TEST_F(ProgramFoldersTest, InstallFolderOverride) {
  testing::TempDataFolder temp;
  // Given without a trailing separator; InstallFolder adds it, and the plugin folder is derived
  // from the override too.
  SetInstallFolder(temp.Path());
  EXPECT_EQ(InstallFolder(), temp.Path() + "/");
  EXPECT_EQ(InstalledPluginFolder(), temp.File("Plugins/"));
  SetInstallFolder("");
  EXPECT_EQ(InstallFolder(), ExecutableFolder());  // a build tree: beside the executables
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
  // The option is handed on through the environment variable, so it is cleared for each case;
  // otherwise "/h1" from the first would still be there where none is expected.
  for (Case& c : cases) {
    ::unsetenv(kHomeEnvironmentVariable);
    EXPECT_EQ(ApplyHomeOption(c.args), c.ok);
    // The argument list is changed in place: the option and its value are taken out and the rest
    // keeps its order. When the value is missing, the call fails and the list stays whole.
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
  // A separator that is already there is not doubled, so the function can be applied repeatedly.
  EXPECT_EQ(WithTrailingSeparator("/a/"), "/a/");
  EXPECT_EQ(WithTrailingSeparator(""), "");
  EXPECT_EQ(WithoutTrailingSeparator("/a/"), "/a");
  // The root keeps its only separator, since without it no path would be left.
  EXPECT_EQ(WithoutTrailingSeparator("/"), "/");
}

}  // namespace
}  // namespace hibiki
