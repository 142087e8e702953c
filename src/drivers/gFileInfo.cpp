#include "drivers/gFileInfo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/SndDrv.h"
#include "util/Settings.h"
#include "util/Tools.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

TgFileInfoServices& Services() {
  static TgFileInfoServices services;
  return services;
}

std::string LowerExtension(const std::string& path) {
  std::string ext = ExtractVirtualFileExt(path);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The first failing test of a drive path, or "" when it is well formed.
std::string PathProblem(const std::string& p) {
  if (p.size() < 2 || p[1] != ':') return " cnt2 not :";
  if (p.size() < 3 || p[2] != '\\') return " cnt3 not \\";
  if (p.size() < 4 || p[3] == '\\') return " cnt4 equal \\";
  if (p[3] == '/') return " cnt4 equal /";
  return {};
}

}  // namespace

void SetFileInfoServices(TgFileInfoServices services) { Services() = std::move(services); }
const TgFileInfoServices& FileInfoServices() { return Services(); }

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
  body_ = TgFileInfoBody{};
  displayCached_ = false;
  body_.VirtualPath = virtualPath;
  if (virtualPath.empty()) return;
  // Network paths ("\...") and native POSIX paths (no backslash, no colon) skip the
  // drive tests.
  const bool native = virtualPath.find_first_of("\\:") == std::string::npos;
  if (virtualPath[0] != '\\' && !native) {
    const std::string problem = PathProblem(virtualPath);
    if (!problem.empty()) {
      if (IUiHost* host = sdUiHost()) host->ShowMessage(Cp932ToUtf8(virtualPath) + problem, "Hibiki.exe");
      return;
    }
  }
  body_.IsOnline = virtualPath[0] == '#';
  body_.DriverMode = ClassifyExtension(virtualPath);
}

std::string TgFileInfo::DownloadPath() const {
  const auto& folder = Services().OnlineSongFolder;
  return (folder ? folder() : std::string()) + "networkdownload" + ExtractVirtualFileExt(body_.VirtualPath);
}

std::string TgFileInfo::RealPath() const {
  if (body_.IsOnline) return DownloadPath();
  const auto& translate = Services().RealPathOf;
  return translate ? translate(body_.VirtualPath) : body_.VirtualPath;
}

void TgFileInfo::ReadTitles() {
  body_.Loaded = true;
  displayCached_ = false;
  body_.Title.clear();
  body_.Comment.clear();
  const std::string path = RealPath();
  if (!FileExists(path)) {
    body_.Title = "[file not found]";
    return;
  }
  switch (body_.DriverMode) {
    case dmKagura:
    case dmMXDRVg:
      body_.Title = ReadFirstLine(path);
      break;
    case dmFMP:
    case dmPMD:
    case dmSPC: {
      if (!sdIsDriverLoaded(body_.DriverMode)) sdLoadDriverFor(body_.DriverMode);
      const auto& adapterTitle = Services().AdapterTitle;
      if (sdIsDriverLoaded(body_.DriverMode)) {
        std::string title, comment;
        const bool answered = adapterTitle
                                  ? adapterTitle(body_.DriverMode, path, &title, &comment)
                                  : sdGetAdapterTitle(body_.DriverMode, path, &title, &comment);
        if (answered) {
          body_.Title = title;
          if (body_.DriverMode != dmSPC) body_.Comment = comment;
        }
      }
      break;
    }
    default:
      break;
  }
  if (body_.Title.empty()) body_.Title = "[" + ExtractVirtualFileName(body_.VirtualPath) + "]";
}

void TgFileInfo::ReadTitlesCataloged() {
  if (!body_.IsOnline) {
    ReadTitles();
    return;
  }
  body_.Loaded = true;
  displayCached_ = false;
  body_.Title.clear();
  const std::string folderPath = ExtractVirtualFilePath(body_.VirtualPath);
  const std::string folder = folderPath.size() > 3 ? folderPath.substr(3) : std::string();
  const std::string name = ExtractVirtualFileName(body_.VirtualPath);
  const auto& lookup = Services().CatalogTitle;
  body_.Title = lookup ? lookup(folder, name) : std::string();
  if (body_.Title.empty()) body_.Title = "no title - " + name;
}

std::string TgFileInfo::DisplayTitle() const {
  if (!body_.Loaded) return kNotLoadedText;
  if (!displayCached_) {
    body_.DisplayTitle = NormalizeTitle(body_.Title);
    if (body_.DisplayTitle.empty()) body_.DisplayTitle = "no title";
    displayCached_ = true;
  }
  return body_.DisplayTitle;
}

}  // namespace hibiki
