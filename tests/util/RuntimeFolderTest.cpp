// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "TempDataFolder.h"
#include "util/RuntimeFolder.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

class RuntimeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* v = std::getenv("XDG_RUNTIME_DIR");
    saved_ = v ? std::optional<std::string>(v) : std::nullopt;
  }
  void TearDown() override {
    if (saved_)
      ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }
  std::optional<std::string> saved_;
};

// The single-instance socket sat in the shared temporary folder, where another
// user could create it first; only a folder of this user closed to others is used.
TEST_F(RuntimeFolderTest, OnlyAFolderOfThisUserClosedToOthersIsUsed) {
  testing::TempDataFolder temp;
  const std::string runtime = temp.File("run");
  fs::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  EXPECT_EQ(PrivateRuntimeFolder(), runtime);

  ::chmod(runtime.c_str(), 0777);  // open to others: not used
  const std::string fallback = PrivateRuntimeFolder();
  EXPECT_NE(fallback, runtime);
  ASSERT_FALSE(fallback.empty());
  EXPECT_TRUE(IsPrivateFolder(fallback));
  struct stat st {};
  ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(PrivateRuntimeFolder(), fallback);

  const std::string link = temp.File("link");
  fs::create_directory_symlink(fallback, link);
  EXPECT_FALSE(IsPrivateFolder(link));  // a link to a private folder is not one
  EXPECT_FALSE(IsPrivateFolder(temp.File("missing")));
}

}  // namespace
}  // namespace hibiki
