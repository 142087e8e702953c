/*
 * Opens the library and accepts it only if the required version lies between its minimum and
 * current versions, both of which are kept for the credits.
 */
#include "drivers/SPC.h"

#include <cstdio>

namespace hibiki {
namespace {
using InfoFn = void (*)(uint32_t* version, uint32_t* minVersion, uint32_t* options);
}

bool TSPC::Open(int32_t rate) {
  if (!LoadLibrary(kLibraryFileName, rate)) return false;
  RWLock::WriteGuard guard(lock_);
  auto info = library_.Bind<InfoFn>("SNESAPUInfo");
  if (info == nullptr) {
    library_.Unload();
    return false;
  }
  uint32_t options = 0;
  info(&version_, &minVersion_, &options);
  if (version_ < kRequiredVersion || minVersion_ > kRequiredVersion) {
    library_.Unload();
    return false;
  }
  return true;
}

std::string TSPC::GetCredits() {
  RWLock::ReadGuard guard(lock_);
  char text[96];
  // Major and minor come from bytes 2 and 1: 0x20000 prints as Ver2.00.
  std::snprintf(text, sizeof text, "SNESAPU.DLL Ver%u.%02u MinVer.$%08X\r\n\r\n",
                (version_ >> 16) & 0xFF, (version_ >> 8) & 0xFF, minVersion_);
  return text;
}

}  // namespace hibiki
