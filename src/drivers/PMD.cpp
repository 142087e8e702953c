/*
 * Opens the library and accepts it only if its reported interface version lies between 21 and 199.
 */
#include "drivers/PMD.h"

#include <cstdio>

#include "engine/SndDrv.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {
using VersionFn = int32_t (*)();
}

bool TPMD::Open(int32_t rate) {
  if (!LoadLibrary(kLibraryFileName, rate)) return false;
  // Taken only after LoadLibrary has returned, because that call holds the same lock itself.
  RWLock::WriteGuard guard(lock_);
  auto interfaceVersion = library_.Bind<VersionFn>("getinterfaceversion");
  if (interfaceVersion == nullptr) return false;
  const int32_t version = interfaceVersion();
  if (version < 21 || version > 199) {
    if (IUiHost* host = sdUiHost()) host->ShowMessage("PMDWin.DLLはVer0.21～0.99を使用してください。", "PMDWin.DLL読み込みエラー");
    return false;
  }
  return true;
}

std::string TPMD::GetCredits() {
  RWLock::ReadGuard guard(lock_);
  return "PMD for Windows\r\n";
}

}  // namespace hibiki
