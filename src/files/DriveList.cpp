// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/DriveList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/statvfs.h>

#include "util/Drives.h"

namespace hibiki {

// Builds the drive rows of the file list: each local drive with its description, then the online
// drive. DriveDescription gives serial number, free and total bytes and volume name for a fixed
// disk whose information is valid, and a fixed placeholder text otherwise. FormatByteCount pads
// both counts so that they line up.
std::string FormatByteCount(double bytes) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", std::max(0.0, std::floor(bytes)));
  const std::string plain = digits;
  std::string grouped;
  for (size_t i = 0; i < plain.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5.
    if (i > 0 && (plain.size() - i) % 3 == 0) grouped += ',';
    grouped += plain[i];
  }
  if (grouped.size() < 16) grouped.insert(0, 16 - grouped.size(), ' ');
  return grouped;
}

std::string DriveDescription(const std::string& root) {
  const std::string kind = DriveKindName(root);
  if (kind == "Fixed-HDD") {
    const TDriveInfo info = ReadDriveInfo(root);
    if (info.Valid) {
      // Both counts stay 0 when statvfs fails, and the row still shows the serial number and
      // volume name.
      double free = 0, total = 0;
      struct statvfs vfs {};
      if (::statvfs(root.c_str(), &vfs) == 0) {
        free = static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
        total = static_cast<double>(vfs.f_blocks) * static_cast<double>(vfs.f_frsize);
      }
      char serial[16];
      std::snprintf(serial, sizeof serial, "%08X", info.SerialNumber);
      return kind + " " + serial + " " + FormatByteCount(free) + "/" + FormatByteCount(total) +
             " " + info.VolumeName;
    }
  }
  return kind + " ________ no analyze";
}

std::vector<TDriveEntry> BuildDriveList() {
  std::vector<TDriveEntry> drives;
  for (const std::string& root : ListLocalDrives()) {
    std::string name = root;
    if (name.empty() || name.back() != '/') name += '/';
    drives.push_back({name, DriveDescription(root)});
  }
  drives.push_back({kOnlineDriveName, kOnlineDriveDescription});
  return drives;
}

}  // namespace hibiki
