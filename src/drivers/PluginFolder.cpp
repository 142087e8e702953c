// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/PluginFolder.h"

#include "util/ProgramFolders.h"

namespace hibiki {

// Puts a library's file name behind the plugin folder, which a linked test function can replace.
std::string PluginFolder() {
  // A weak function that nobody defines has a null address.
  if (TestPluginFolder != nullptr) {
    const std::string folder = TestPluginFolder();
    if (!folder.empty()) return WithTrailingSeparator(folder);
  }
  return InstalledPluginFolder();
}

std::string PluginPath(const std::string& fileName) {
  const std::string folder = PluginFolder();
  if (folder.empty()) return {};
  return folder + fileName;
}

}  // namespace hibiki
