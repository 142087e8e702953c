#include "drivers/gFileInfo.h"

#include <algorithm>
#include <cctype>

#include "util/Settings.h"

namespace hibiki {
namespace {

std::string LowerExtension(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

DriverMode TgFileInfo::ClassifyExtension(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == ".mdx") return MXDRVgINI.Enabled ? dmMXDRVg : dmKagura;
  if (ext == ".opi" || ext == ".ovi" || ext == ".ozi") return dmFMP;
  if (ext == ".m" || ext == ".m2" || ext == ".mz") return dmPMD;
  if (ext == ".spc") return dmSPC;
  if (ext.size() == 4 && ext.compare(0, 3, ".sp") == 0 && ext[3] >= '0' && ext[3] <= '9') return dmSPC;
  return dmUnknown;
}

void TgFileInfo::SetFile(const std::string& virtualPath) {
  virtualPath_ = virtualPath;
  title_.clear();
  comment_.clear();
  loaded_ = false;
  isOnline_ = !virtualPath.empty() && virtualPath.front() == '#';
  driverMode_ = virtualPath.empty() ? dmUnknown : ClassifyExtension(virtualPath);
}

void TgFileInfo::ReadTitles() {
  title_ = FileNameOf(virtualPath_);
  comment_.clear();
  loaded_ = true;
}

}  // namespace hibiki
