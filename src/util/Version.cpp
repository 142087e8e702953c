// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Version.h"

namespace hibiki {
// HIBIKI_VERSION is the project version of the build (CMakeLists.txt).
const char* ProgramVersion() { return HIBIKI_VERSION; }
const char* ProgramHomePage() { return HIBIKI_PROJECT_URL; }
}  // namespace hibiki
