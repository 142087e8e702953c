#include "drivers/mdx/MdxCommon.h"

#include <fstream>

#include "drivers/gFileInfo.h"

namespace hibiki {

std::string MdxPdxName(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return {};
  // Every byte examined must be followed by another byte of the file.
  auto next = [&in](char& c) {
    return in.get(c) && in.peek() != std::char_traits<char>::eof();
  };
  char window[3] = {0, 0, 0};
  for (;;) {
    char c;
    if (!next(c)) return {};
    window[0] = window[1];
    window[1] = window[2];
    window[2] = c;
    if (window[0] == '\x0d' && window[1] == '\x0a' && window[2] == '\x1a') break;
  }
  std::string name;
  for (;;) {
    char c;
    if (!next(c)) return {};
    if (c == '\0') break;
    if (name.size() > 126) return {};  // too long to be a name
    name += c;
  }
  if (name.size() > 126) return {};
  if (!name.empty() && name[0] == '\\') name.erase(0, 1);
  if (name.empty()) name = "bos.pdx";
  return name;
}

std::string WithPdxExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of("/\\");
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return name.substr(0, dot) + ".pdx";
  return name + ".pdx";
}

TChannelName MdxChannelName(int track) {
  if (track >= 0 && track <= 7) return {"OPM", track + 1};
  if (track >= 8 && track <= 15) return {"ADPCM", track - 8 + 1};
  return {"nil", track + 1};
}

void MdxReport(TDriverReport& r, DriverMode /*mode*/, const char* driverLine,
               const TPdxState* pdx, const TgFileInfo* info) {
  const std::string path = info != nullptr ? info->RealPath() : std::string();
  r.Line();
  r.Line(driverLine);
  r.Line();
  ReportFileLines(r, path);
  const std::string pdxName = MdxPdxName(path);
  int64_t pdxSize = 0;
  if (!pdxName.empty()) {
    const std::string named = WithPdxExtension(pdxName);
    const bool loaded = pdx != nullptr && pdx->loaded;
    if (pdx != nullptr) pdxSize = pdx->fileSize;
    r.Line("PDXFilename=" + named + " " + (loaded ? "loaded." : "not found.") + " (" + named + ")");
  } else {
    r.Line("PDXFilename=no use.");
  }
  r.Line(ReportSizeLine("PDXFile", pdxSize));
  r.Line();
  r.Line("Title...");
  r.Line(info != nullptr ? info->Title() : std::string());
}

}  // namespace hibiki
