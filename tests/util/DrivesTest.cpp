// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "util/Drives.h"

namespace hibiki {
namespace {

// Checks what the drive functions report for the root folder, for a path with no local drive
// behind it and for unusual mounts, and that the local drive list starts with the root.
TEST(Drives, DriveInformation) {
  const TDriveInfo root = ReadDriveInfo("/");
  EXPECT_TRUE(root.Valid);
  EXPECT_EQ(root.Root, "/");
  EXPECT_GT(root.MaximumComponentLength, 0u);
  const TDriveInfo online = ReadDriveInfo("#:\\MDX\\");
  EXPECT_FALSE(online.Valid);
  EXPECT_EQ(online.Root, "#:\\");
  EXPECT_EQ(online.VolumeName, "");
  EXPECT_EQ(DriveKindName(""), "unknown! ");
  EXPECT_EQ(DriveKindName("/no/such/mount"), "No Root! ");
  // The kind of the root drive differs between machines, so only the width is checked.
  EXPECT_EQ(DriveKindName("/").size(), 9u);
  EXPECT_EQ(DriveKindName("/proc"), "unknown! ");
  const auto drives = ListLocalDrives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives[0], "/");
}

}  // namespace
}  // namespace hibiki
