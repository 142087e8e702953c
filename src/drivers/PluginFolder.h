#pragma once
// Where the driver libraries are: the install folder's Plugins/ folder, or the
// folder named by the environment variable HIBIKI_PLUGIN_DIR when it is set and
// not empty (tests and development builds). Never the current working folder.

#include <string>

namespace hibiki {

inline constexpr const char* kPluginDirEnvironmentVariable = "HIBIKI_PLUGIN_DIR";

// The plugin folder with a trailing separator.
std::string PluginFolder();
// The full path of a library in the plugin folder.
std::string PluginPath(const std::string& fileName);

}  // namespace hibiki
