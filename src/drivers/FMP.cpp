/*
 * Loads the FMP library and accepts it only if it exports an interface version in the supported
 * range.
 */
#include "drivers/FMP.h"

#include <cstdio>

#include "engine/SndDrv.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {
using VersionFn = int32_t (*)();
}

bool TFMP::Open(int32_t rate) {
  if (!LoadLibrary(kLibraryFileName, rate)) return false;
  RWLock::WriteGuard guard(lock_);
  auto interfaceVersion = library_.Bind<VersionFn>("fmp_getinterfaceversion");
  if (interfaceVersion == nullptr) return false;
  const int32_t version = interfaceVersion();
  // The number counts hundredths: 7 to 99 are the 0.07 to 0.99 of the message. Without a UI host
  // the library is refused silently.
  if (version < 7 || version > 99) {
    if (IUiHost* host = sdUiHost()) host->ShowMessage("WinFMP.DLLはVer0.07～0.99を使用してください。", "WinFMP.DLL読み込みエラー");
    return false;
  }
  return true;
}

std::string TFMP::GetCredits() {
  RWLock::ReadGuard guard(lock_);
  return "FMP for Windows\r\n";
}

}  // namespace hibiki
