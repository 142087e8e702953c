// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/SkinChoice.h"

#include <filesystem>
#include <system_error>

#include "util/Settings.h"

namespace hibiki {

std::string SkinDialogStartFile() { return MainINI.SystemConfig.SKIFilename; }

bool ChooseSkinFile(const std::string& path) {
  std::error_code error;
  // The error_code overload returns false instead of throwing when the lookup fails, so such a
  // path is refused like a missing file.
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
  MainINI.SystemConfig.SKIFilename = path;
  return true;
}

}  // namespace hibiki
