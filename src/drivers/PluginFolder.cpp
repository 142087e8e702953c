#include "drivers/PluginFolder.h"

#include <cstdlib>

#include "util/ProgramFolders.h"

namespace hibiki {

std::string PluginFolder() {
  const char* env = std::getenv(kPluginDirEnvironmentVariable);
  if (env != nullptr && *env != '\0') return WithTrailingSeparator(env);
  const std::string install = InstallFolder();
  if (install.empty()) return {};
  return install + "Plugins" + kPathSeparator;
}

std::string PluginPath(const std::string& fileName) {
  const std::string folder = PluginFolder();
  if (folder.empty()) return {};
  return folder + fileName;
}

}  // namespace hibiki
