// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileListServices.h"

#include "util/UiHost.h"

namespace hibiki {

// Shows the fixed unavailable notice and returns false, so callers get no rows from it.
bool TUnavailableOnlineFolders::ListFolder(const std::string&, std::vector<TFilesItem>&) {
  host_.ShowMessage(kUnavailableText, kCaption);
  return false;
}

}  // namespace hibiki
