/*
 * Returns the version as a static literal callers never free.
 */
#include "util/Version.h"

namespace hibiki {
const char* ProgramVersion() { return "0.1.0"; }
}  // namespace hibiki
