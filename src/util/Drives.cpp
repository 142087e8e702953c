// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Drives.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mntent.h>
#include <sys/statvfs.h>

#include "util/ProgramFolders.h"

namespace hibiki {
namespace {

// Answers questions about volumes from the kernel's mount table, which is read afresh for each
// query, so a new mount shows up at the next call. A path is matched to the longest mount point
// above it, and statvfs supplies the numbers. The kind of a drive is judged from its file system
// type first and from sysfs or the source name after that. Paths that do not start with "/" are
// treated as virtual drives and never reach the table.
struct MountEntry {
  std::string source, dir, type;
};

std::vector<MountEntry> ReadMountTable() {
  std::vector<MountEntry> result;
  FILE* f = setmntent("/proc/self/mounts", "r");
  // An unreadable table looks like an empty one to the callers.
  if (!f) return result;
  mntent entry;
  std::array<char, 4096> buf;
  // The strings in entry point into buf, which the next call overwrites, so each entry is copied.
  while (getmntent_r(f, &entry, buf.data(), static_cast<int>(buf.size())))
    result.push_back({entry.mnt_fsname, entry.mnt_dir, entry.mnt_type});
  endmntent(f);
  return result;
}

bool OneOf(const std::string& s, std::initializer_list<const char*> set) {
  for (const char* x : set)
    if (s == x) return true;
  return false;
}

bool IsNetworkType(const std::string& t) {
  return OneOf(t, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "afs",
                   "ceph", "glusterfs", "davfs", "fuse.davfs2", "fuse.rclone"});
}

bool IsRemovableDevice(const std::string& source) {
  if (source.rfind("/dev/", 0) != 0) return false;
  std::error_code ec;
  // Resolves links to the real device node, whose name is the one sysfs uses.
  std::filesystem::path dev = std::filesystem::canonical(source, ec);
  if (ec) return false;
  std::filesystem::path sys =
      std::filesystem::canonical("/sys/class/block/" + dev.filename().string(), ec);
  if (ec) return false;
  // A partition has no "removable" file of its own; its parent directory, the whole disk, does.
  // For sdb1 the answer comes from sdb.
  for (const auto& candidate : {sys / "removable", sys.parent_path() / "removable"}) {
    std::ifstream in(candidate);
    int v = 0;
    if (in >> v) return v == 1;
  }
  return false;
}

// Mount table entry of the volume that holds path (longest mount point prefix).
const MountEntry* FindVolume(const std::vector<MountEntry>& table, const std::string& path) {
  const MountEntry* best = nullptr;
  for (const MountEntry& m : table) {
    const std::string& d = m.dir;
    // The character after the prefix must be "/", so that "/mnt/usb" does not claim "/mnt/usb2/x".
    bool holds = d == "/" || path == d ||
                 (path.rfind(d, 0) == 0 && path.size() > d.size() && path[d.size()] == '/');
    // On equal length the later entry wins, since a later mount on the same point covers the
    // earlier one.
    if (holds && (!best || d.size() >= best->dir.size())) best = &m;
  }
  return best;
}

}  // namespace

TDriveInfo ReadDriveInfo(const std::string& path) {
  TDriveInfo info;
  if (path.empty()) return info;
  if (path[0] != '/') {
    // A virtual drive gets its first character as root, and Valid stays false.
    info.Root = std::string(1, path[0]) + ":\\";
    return info;
  }
  const std::vector<MountEntry> table = ReadMountTable();
  const MountEntry* m = FindVolume(table, path);
  info.Root = m ? m->dir : "/";
  struct statvfs vfs {};
  // Root is already filled in here although Valid is false.
  if (::statvfs(path.c_str(), &vfs) != 0) return info;
  info.Valid = true;
  info.VolumeName = m ? m->source : std::string();
  const uint64_t fsid = vfs.f_fsid;
  // Folds the id's upper half into the lower one: 0x0000000100000002 gives 3.
  info.SerialNumber = static_cast<uint32_t>(fsid ^ (fsid >> 32));
  info.MaximumComponentLength = static_cast<uint32_t>(vfs.f_namemax);
  info.FileSystemFlags = static_cast<uint32_t>(vfs.f_flag);
  return info;
}

std::string DriveKindName(const std::string& root) {
  if (root.empty()) return "unknown! ";
  // The table lists mount points without a trailing separator.
  const std::string dir = WithoutTrailingSeparator(root);
  const std::vector<MountEntry> table = ReadMountTable();
  const MountEntry* m = nullptr;
  for (const MountEntry& e : table)
    if (e.dir == dir) m = &e;  // the last mount on a point is the one seen
  if (!m) return "No Root! ";
  // The order of the tests decides: optical discs are caught before the removable test, and
  // removable devices before the "/dev/" test, which they would pass as well.
  if (IsNetworkType(m->type)) return "Network  ";
  if (OneOf(m->type, {"iso9660", "udf"})) return "CD-ROM   ";
  if (OneOf(m->type, {"tmpfs", "ramfs"})) return "RAM-Disk ";
  if (IsRemovableDevice(m->source)) return "Removable";
  if (m->source.rfind("/dev/", 0) == 0 || OneOf(m->type, {"overlay", "zfs", "btrfs"}))
    return "Fixed-HDD";
  return "unknown! ";
}

std::vector<std::string> ListLocalDrives() {
  std::vector<std::string> drives{"/"};
  for (const MountEntry& m : ReadMountTable()) {
    if (m.dir == "/") continue;
    // Leaves out pseudo file systems such as proc; their source is not a device path.
    if (m.source.rfind("/dev/", 0) != 0 && !IsNetworkType(m.type)) continue;
    std::error_code ec;
    // With ec a mount point that cannot be examined is skipped instead of throwing.
    if (!std::filesystem::is_directory(m.dir, ec)) continue;  // bind-mounted single files
    bool seen = false;
    for (const std::string& d : drives) seen = seen || d == m.dir;
    // A point mounted more than once is listed once.
    if (!seen) drives.push_back(m.dir);
  }
  return drives;
}

}  // namespace hibiki
