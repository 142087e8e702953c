#include "drivers/mxdrvg/MXDRVg.h"

#include "drivers/mdx/MdxCommon.h"

namespace hibiki {

bool TMXDRVg::Open(int32_t rate) {
  if (!LoadLibrary(kLibraryFileName, rate)) return false;
  RWLock::WriteGuard guard(lock_);
  return library_.Has("MXDRV_Start");
}

std::string TMXDRVg::GetCredits() {
  RWLock::ReadGuard guard(lock_);
  return "X68k MXDRV music driver version 2.06+17 Rel.X5-S\r\n\r\n"
         "Converted for Win32 [MXDRVg] V2.00a\r\n";
}

void TMXDRVg::Report(TDriverReport& report, DriverMode mode, TDriverAdapter* /*adapter*/,
                     const TgFileInfo* info) {
  MdxReport(report, mode, "DriverMode:MXDRVg [mxdrv.dll]", nullptr, info);
}

}  // namespace hibiki
