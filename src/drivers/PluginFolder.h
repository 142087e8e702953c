// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the driver libraries are: the install folder's Plugins/ folder, never the
// current working folder or a folder named by the environment. Test programs
// link a definition of TestPluginFolder that points at their stand-in libraries;
// the program itself has none.

#include <string>

namespace hibiki {

// The plugin folder with a trailing separator.
std::string PluginFolder();
// The full path of a library in the plugin folder.
std::string PluginPath(const std::string& fileName);

// Defined only in test programs (tests/support/TestPluginFolder.cpp): the folder
// to load libraries from instead, or "" for the install folder's.
std::string TestPluginFolder() __attribute__((weak));

}  // namespace hibiki
