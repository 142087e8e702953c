// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/gFileInfo.h"

#include "drivers/DriverContext.h"
#include "drivers/DriverTable.h"
#include "drivers/mdx/MdxCommon.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "util/SimpleDialog.h"
#include "util/UiHost.h"
#include "util/VirtualPath.h"

namespace hibiki {
namespace {

// Created on first call, so services can be installed even during static initialisation.
TgFileInfoServices& Services() {
  static TgFileInfoServices services;
  return services;
}

TDriverLayerHooks& Hooks() {
  static TDriverLayerHooks hooks;
  return hooks;
}

// The first failing test of a drive path, or "" when it is well formed.
std::string PathProblem(const std::string& p) {
  // Each size test comes before the character it protects. "C:\a.mdx" passes; "C:\\a.mdx" fails
  // the fourth-character test.
  if (p.size() < 2 || p[1] != ':') return " cnt2 not :";
  if (p.size() < 3 || p[2] != '\\') return " cnt3 not \\";
  if (p.size() < 4 || p[3] == '\\') return " cnt4 equal \\";
  if (p[3] == '/') return " cnt4 equal /";
  return {};
}

}  // namespace

void SetFileInfoServices(TgFileInfoServices services) { Services() = std::move(services); }
const TgFileInfoServices& FileInfoServices() { return Services(); }
void SetDriverLayerHooks(TDriverLayerHooks hooks) { Hooks() = std::move(hooks); }

DriverMode TgFileInfo::ClassifyExtension(const std::string& path) {
  return DriverModeForFile(path, GlobalSettingsView());
}

void TgFileInfo::SetFile(const std::string& virtualPath) {
  body_ = TgFileInfoBody{};
  displayCached_ = false;
  body_.VirtualPath = virtualPath;
  if (virtualPath.empty()) return;
  // Network paths ("\...") and native paths skip the drive tests. A native path
  // is an absolute POSIX path, whatever characters its names hold (":" and "\"
  // are ordinary there), or a name without any drive or separator of the
  // drive form.
  const bool native =
      virtualPath[0] == '/' || virtualPath.find_first_of("\\:") == std::string::npos;
  if (virtualPath[0] != '\\' && !native) {
    const std::string problem = PathProblem(virtualPath);
    if (!problem.empty()) {
      if (IUiHost* host = Hooks().UiHost ? Hooks().UiHost() : nullptr)
        host->ShowMessage(Cp932ToUtf8(virtualPath) + problem, kMessageCaption);
      return;
    }
  }
  body_.IsOnline = virtualPath[0] == '#';
  body_.DriverMode = ClassifyExtension(virtualPath);
}

std::string TgFileInfo::DownloadPath() const {
  const auto& folder = Services().OnlineSongFolder;
  return (folder ? folder() : std::string()) + "networkdownload" +
         ExtractVirtualFileExt(body_.VirtualPath);
}

std::string TgFileInfo::RealPath() const {
  if (body_.IsOnline) return DownloadPath();
  const auto& translate = Services().RealPathOf;
  return translate ? translate(body_.VirtualPath) : body_.VirtualPath;
}

std::string TgFileInfo::ShownPath() const {
  // A native absolute path differs from its real path only while a song of an
  // archive is unpacked; any other path is shown as the driver opens it.
  if (!body_.IsOnline && !body_.VirtualPath.empty() && body_.VirtualPath[0] == '/')
    return body_.VirtualPath;
  return RealPath();
}

std::string TgFileInfo::UntitledTitle(const std::string& virtualPath) {
  // Appended piece by piece: GCC 12 mistakes "[" + name + "]" for an
  // overlapping copy in optimised builds.
  std::string title(1, '[');
  title += ExtractVirtualFileName(virtualPath);
  title += ']';
  return title;
}

void TgFileInfo::ReadTitles() {
  body_.Loaded = true;
  displayCached_ = false;
  body_.Title.clear();
  body_.Comment.clear();
  const std::string path = RealPath();
  if (!IsRegularFile(path)) {
    body_.Title = "[file not found]";
    return;
  }
  const TDriverRow* row = FindDriverRow(body_.DriverMode);
  if (row != nullptr && row->titleFromFirstLine) {
    body_.Title = MdxTitleLine(path);
  } else if (body_.DriverMode != dmUnknown) {
    const auto& adapterTitle = Services().AdapterTitle;
    const TDriverTitleReader& reader = adapterTitle ? adapterTitle : Hooks().TitleReader;
    std::string title, comment;
    if (reader && reader(body_.DriverMode, path, &title, &comment)) {
      // Joined fields ("title|game|dumper|...") without a title of their own.
      if (!title.empty() && title[0] == '|') title.insert(0, UntitledTitle(body_.VirtualPath));
      body_.Title = title;
      if (row == nullptr || row->keepsComment)
        body_.Comment = comment.empty() ? UntitledTitle(body_.VirtualPath) : comment;
    }
  }
  if (body_.Title.empty()) body_.Title = UntitledTitle(body_.VirtualPath);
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
  // Drops the three-character drive prefix, so "#:\dir\" becomes "dir\"; a path of three
  // characters or fewer gives an empty folder.
  const std::string folder = folderPath.size() > 3 ? folderPath.substr(3) : std::string();
  const std::string name = ExtractVirtualFileName(body_.VirtualPath);
  const auto& lookup = Services().CatalogTitle;
  body_.Title = lookup ? lookup(folder, name) : std::string();
  if (body_.Title.empty()) body_.Title = "no title - " + name;
}

std::string TgFileInfo::DisplayTitle() const {
  // Returned without caching, so a later load still shows its real title.
  if (!body_.Loaded) return kNotLoadedText;
  if (!displayCached_) {
    body_.DisplayTitle = NormalizeTitle(body_.Title);
    // The substitute is cached too; displayCached_ rather than an empty string marks whether the
    // conversion was done.
    if (body_.DisplayTitle.empty()) body_.DisplayTitle = "no title";
    displayCached_ = true;
  }
  return body_.DisplayTitle;
}

}  // namespace hibiki
