#include "drivers/fmp/FMP.h"

#include "drivers/gFileInfo.h"

namespace hibiki {
namespace {
using VersionFn = int32_t (*)();
}

bool TFMP::CheckVersion() {
  auto interfaceVersion = Library().Bind<VersionFn>("fmp_getinterfaceversion");
  if (interfaceVersion == nullptr) return false;
  const int32_t version = interfaceVersion();
  if (version < 7 || version > 99) {
    ShowMessage("WinFMP.DLLはVer0.07～0.99を使用してください。", "WinFMP.DLL読み込みエラー");
    return false;
  }
  return true;
}

std::string TFMP::Credits() {
  return "FMP for Windows\r\n";
}

TChannelName TFMP::ChannelName(int track) {
  if (track >= 0 && track <= 2) return {"FM", track + 1};
  if (track >= 3 && track <= 5) return {"SSG", track - 3 + 1};
  if (track == 6) return {"PPZ", 1};
  if (track == 7) return {"PCM", 1};
  if (track >= 8 && track <= 10) return {"FM", track - 5 + 1};
  if (track >= 11 && track <= 15) return {"PPZ", track - 10 + 1};
  return {"nil", track + 1};
}

void TFMP::Report(TDriverReport& r, DriverMode /*mode*/, TDriverAdapter* /*adapter*/,
                  const TgFileInfo* info) {
  r.Line();
  r.Line("DriverMode:FMP [WinFMP.DLL]");
  r.Line();
  ReportFileLines(r, info != nullptr ? info->RealPath() : std::string());
  r.Line();
  for (const char* slot : {"PVI", "PPZ1", "PPZ2"}) r.Line(std::string(slot) + "_Filename=no use.");
  r.Line();
  r.Line("Comments...");
  for (int i = 0; i < 3; ++i) r.Line();
}

}  // namespace hibiki
