// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program (and only there): the driver libraries are
// loaded from the folder named by HIBIKI_PLUGIN_DIR when it is set, so that a
// test can put its stand-in libraries in their place. The program itself has no
// such override; see drivers/PluginFolder.h, whose declaration this definition
// matches (the header is not included: its declaration is the weak one).

#include <cstdlib>
#include <string>

namespace hibiki {

std::string TestPluginFolder() {
  const char* folder = std::getenv("HIBIKI_PLUGIN_DIR");
  return folder != nullptr ? std::string(folder) : std::string();
}

}  // namespace hibiki
