// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/RuntimeFolder.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace hibiki {

// Finds a folder that belongs to this user alone, judging it by lstat, which does not follow a
// symbolic link; with the mask 077 the mode 0700 passes and 0750 does not.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::string PrivateRuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && *runtime != '\0') {
    std::string folder = runtime;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (IsPrivateFolder(folder)) return folder;
  }
  std::error_code ec;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
  if (ec || temporary.empty()) temporary = "/tmp";
  // The user id keeps users of a shared temporary folder apart: user 1000 gets hibiki-1000.
  const std::string folder = (temporary / ("hibiki-" + std::to_string(::geteuid()))).string();
  ::mkdir(folder.c_str(), 0700);  // an existing one is checked below, never loosened
  return IsPrivateFolder(folder) ? folder : std::string();
}

}  // namespace hibiki
