#include "drivers/pmd/PMD.h"

#include "drivers/gFileInfo.h"

namespace hibiki {
namespace {
using VersionFn = int32_t (*)();
}

bool TPMD::Open(int32_t rate) {
  if (!LoadLibrary(kLibraryFileName, rate)) return false;
  RWLock::WriteGuard guard(lock_);
  auto interfaceVersion = library_.Bind<VersionFn>("getinterfaceversion");
  if (interfaceVersion == nullptr) return false;
  const int32_t version = interfaceVersion();
  if (version < 21 || version > 199) {
    ShowMessage("PMDWin.DLLはVer0.21～0.99を使用してください。", "PMDWin.DLL読み込みエラー");
    return false;
  }
  return true;
}

std::string TPMD::GetCredits() {
  RWLock::ReadGuard guard(lock_);
  return "PMD for Windows\r\n";
}

TChannelName TPMD::ChannelName(int track) {
  if (track >= 0 && track <= 2) return {"FM", track + 1};
  if (track >= 3 && track <= 5) return {"SSG", track - 3 + 1};
  if (track == 6) return {"PCM", 1};
  if (track == 7) return {"RHY", 1};
  if (track >= 8 && track <= 10) return {"FM", track - 5 + 1};
  if (track >= 11 && track <= 15) return {"PPZ", track - 11 + 1};
  return {"nil", track + 1};
}

void TPMD::Report(TDriverReport& r, DriverMode /*mode*/, TDriverAdapter* /*adapter*/,
                  const TgFileInfo* info) {
  r.Line();
  r.Line("DriverMode:PMD [PMDWin.DLL]");
  r.Line();
  ReportFileLines(r, info != nullptr ? info->RealPath() : std::string());
  r.Line();
  for (const char* slot : {"PCM,PPC", "PPS", "PPZ"}) r.Line(std::string(slot) + "_Filename=no use.");
  r.Line();
  for (int i = 0; i < 6; ++i) r.Line();
}

}  // namespace hibiki
