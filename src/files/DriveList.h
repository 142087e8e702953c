// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drives of the file list: the root and the mounted volumes (by mount point,
// with a trailing separator), then the online drive "#:\".

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki {

struct TDriveEntry {
  std::string Name;         // "/", "/media/usb/", "#:\"
  std::string Description;  // UTF-8
};

inline constexpr const char* kOnlineDriveName = "#:\\";
inline constexpr const char* kOnlineDriveDescription = "Soundlake ________ no analyze";

// Builds the list once; only fixed disks are asked for their size, so slow or
// removable media are never touched.
std::vector<TDriveEntry> BuildDriveList();
// The description of one local drive root.
std::string DriveDescription(const std::string& root);
// A byte count right-aligned in 16 characters with "," between thousands.
std::string FormatByteCount(double bytes);

}  // namespace hibiki
