// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDataFolder.h"
#include "util/FileUtil.h"

namespace hibiki {
namespace {

// Checks the size and first line of a small file, and that a missing file gives 0 and an empty
// line and a folder gives size 0.
TEST(FileUtil, FileSizeAndFirstLine) {
  testing::TempDataFolder home;
  const std::string f = home.Write("a.mdx", "Title line\r\nmore");
  EXPECT_EQ(GetFileSize(f), 16);
  EXPECT_EQ(GetFileSize(home.File("none")), 0);
  EXPECT_EQ(GetFileSize(home.Path()), 0);
  EXPECT_EQ(ReadFirstLine(f), "Title line");
  EXPECT_EQ(ReadFirstLine(home.File("none")), "");
}

}  // namespace
}  // namespace hibiki
