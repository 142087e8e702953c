// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FilePaths.h"

#include "util/Cp932Text.h"

namespace hibiki {

// Classifies paths by their first characters alone, without touching the disk, and takes them
// apart accordingly. SeparatorOf links the two halves: appending, trimming, converting and
// splitting each ask it which form a path has. A path therefore has to keep its drive part or
// leading slash, because a bare name counts as a "/" path.
bool IsOnlinePath(const std::string& path) { return !path.empty() && path[0] == '#'; }

bool IsReservedDrivePath(const std::string& path) {
  return path.size() >= 3 && path[0] >= '0' && path[0] <= '9' && path[1] == ':' && path[2] == '\\';
}

bool IsDriveFormPath(const std::string& path) {
  return path.size() >= 3 && path[1] == ':' && path[2] == '\\';
}

char SeparatorOf(const std::string& path) {
  return IsDriveFormPath(path) || IsOnlinePath(path) || (!path.empty() && path[0] == '\\') ? '\\'
                                                                                           : '/';
}

std::string WithFolderSeparator(const std::string& path) {
  if (path.empty()) return path;
  const char sep = SeparatorOf(path);
  return path.back() == sep ? path : path + sep;
}

std::string CatalogFolderOf(const std::string& folderPath) {
  const char sep = SeparatorOf(folderPath);
  if (folderPath.size() > 1 && folderPath.back() == sep)
    return folderPath.substr(0, folderPath.size() - 1);
  return folderPath;
}

std::string PathToUtf8(const std::string& path) {
  return SeparatorOf(path) == '\\' ? Cp932ToUtf8(path) : path;
}

bool SplitParent(const std::string& folderPath, std::string& parent, std::string& last) {
  const std::string path = WithFolderSeparator(folderPath);
  const char sep = SeparatorOf(path);
  const size_t rootLength = sep == '/' ? 1 : 3;
  if (path.size() <= rootLength) return false;
  // The separators of the path, walked character by character for code page 932.
  size_t previous = std::string::npos;
  // The closing separator is left out of the walk. A two-byte character is skipped whole, since
  // its second byte can equal "\".
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    if (path[i] == sep)
      previous = i;
    else if (sep == '\\' && !IsSingleByteChar(path[i]))
      ++i;
  }
  if (previous == std::string::npos || previous + 1 < rootLength) return false;
  parent = path.substr(0, previous + 1);
  // For "/a/b/" previous is 2, so parent is "/a/" and last is the one byte (5 - 2 - 2) between the
  // separators, "b".
  last = path.substr(previous + 1, path.size() - previous - 2);
  return true;
}

bool HasParentStep(const std::string& path) {
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    // The end of the path counts as a separator, so a closing ".." is found too, while "a..b" is
    // not.
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      if (path.compare(start, i - start, "..") == 0 && i - start == 2) return true;
      start = i + 1;
    }
  }
  return false;
}

}  // namespace hibiki
