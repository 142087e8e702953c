// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The local drives: the root and the mounted real file systems, with their
// volume information from the mount table.

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki {

struct TDriveInfo {
  bool Valid = false;
  std::string Root;           // mount point of the volume holding the path
  std::string VolumeName;     // the mounted device or source
  uint32_t SerialNumber = 0;  // file-system id
  uint32_t MaximumComponentLength = 0;
  uint32_t FileSystemFlags = 0;
};
// Volume information of the volume that holds path (a native absolute path).
// Virtual drives ("#:\", digits) have none: Valid is false.
TDriveInfo ReadDriveInfo(const std::string& path);

// Kind of the volume mounted at root, as a nine-character text: "unknown! ",
// "No Root! ", "Removable", "Fixed-HDD", "Network  ", "CD-ROM   ", "RAM-Disk ".
std::string DriveKindName(const std::string& root);

// The local drives: "/" and the mount points of the mounted real file systems.
std::vector<std::string> ListLocalDrives();

}  // namespace hibiki
