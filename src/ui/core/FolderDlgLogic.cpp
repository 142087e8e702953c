// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/FolderDlgLogic.h"

#include <filesystem>
#include <system_error>

#include "engine/driver/SndDrv.h"
#include "util/UiHost.h"

namespace hibiki {

namespace fs = std::filesystem;

std::string FolderDlgStartFolder(const std::string& path, const std::string& fallback) {
  std::error_code ec;
  if (!path.empty() && fs::is_directory(path, ec)) return path;
  return fallback;
}

bool FolderNameAllowed(const std::string& name) {
  return !name.empty() && name.size() <= TFolderDlgTexts::kMaxNameLength &&
         name.find_first_of("\\/.") == std::string::npos;
}

std::string CreateSubFolder(IUiHost& host, const std::string& selected) {
  using T = TFolderDlgTexts;
  std::string name;
  if (!host.InputBox(T::kCreateTitle, T::kCreatePrompt, name) || name.empty()) return {};
  if (!FolderNameAllowed(name)) {
    host.ShowMessage(T::kBadName, kProgramCaption);
    return {};
  }
  std::string path = selected;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) {
    host.ShowMessage(T::kExists, kProgramCaption);
    return {};
  }
  if (!fs::create_directory(path, ec) || ec) {
    host.ShowMessage(T::kCreateFailed, kProgramCaption);
    return {};
  }
  host.ShowMessage(std::string(T::kCreatedPrefix) + path + T::kCreatedSuffix, kProgramCaption);
  return path;
}

}  // namespace hibiki
