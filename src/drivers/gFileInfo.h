// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The classified song file: driver mode, the local file to open and its title.

#include <cstdint>
#include <functional>
#include <string>

#include "records/DriverMode.h"

namespace hibiki {

// What the file information asks of the file list, the online catalog and the
// driver adapters. The owners of those parts install their answers at start-up
// (SetFileInfoServices); until then local virtual paths are their own real paths,
// the online folders are empty and only MDX titles are read.
struct TgFileInfoServices {
  // The file list's translation of a (non-online) virtual path into a local file.
  std::function<std::string(const std::string& virtualPath)> RealPathOf;
  // The online catalog's song download folder, with its trailing separator.
  std::function<std::string()> OnlineSongFolder;
  // The online catalog's PDX download folder, with its trailing separator.
  std::function<std::string()> OnlinePdxFolder;
  // The online catalog's FMP/PMD sample download folder, with its trailing separator.
  std::function<std::string()> OnlineSampleFolder;
  // The online catalog index's title of (folder without "#:\", file name); "" if absent.
  std::function<std::string(const std::string& folder, const std::string& name)> CatalogTitle;
  // Title and comment of a song file read through the open adapter of its mode
  // (FMP, PMD, SPC); false when the adapter cannot answer. Unset: the driver
  // title reader answers.
  std::function<bool(DriverMode mode, const std::string& realPath, std::string* title,
                     std::string* comment)>
      AdapterTitle;
};
void SetFileInfoServices(TgFileInfoServices services);
const TgFileInfoServices& FileInfoServices();

class IUiHost;

// What the file information asks of the driver layer above it, installed by the
// driver layer when it starts: where messages go, and how titles of FMP, PMD and
// SPC files are read when no AdapterTitle service is installed.
using TDriverTitleReader = std::function<bool(DriverMode mode, const std::string& realPath,
                                              std::string* title, std::string* comment)>;
struct TDriverLayerHooks {
  std::function<IUiHost*()> UiHost;
  TDriverTitleReader TitleReader;
};
void SetDriverLayerHooks(TDriverLayerHooks hooks);

struct TgFileInfoBody {
  std::string VirtualPath;
  std::string Title;         // raw, code page 932
  std::string Comment;       // FMP and PMD only
  std::string DisplayTitle;  // cache, empty until first asked
  bool Loaded = false;
  bool IsOnline = false;
  int32_t DriverMode = dmUnknown;  // a DriverMode
  bool DownloadName = false;       // always false
};

class TgFileInfo {
 public:
  static constexpr const char* kNotLoadedText =
      "ファイルが読み込まれていません。構造的エラーを示唆します。";

  void Clear() { SetFile(std::string()); }
  // Stores the path, validates and classifies it; reads nothing from disk. A
  // malformed path is reported in a message box and classified as no song.
  void SetFile(const std::string& virtualPath);
  // Reads the title (and comment) from the file. The title readers give an
  // empty title where the song has none (and, for the joined title fields, an
  // empty first field); the song's own name is put there, here alone.
  void ReadTitles();
  // For an online song the title comes from the catalog index; otherwise ReadTitles.
  void ReadTitlesCataloged();

  DriverMode GetDriverMode() const { return body_.DriverMode; }
  const std::string& VirtualPath() const { return body_.VirtualPath; }
  bool IsOnline() const { return body_.IsOnline; }
  bool Loaded() const { return body_.Loaded; }
  std::string Title() const { return body_.Loaded ? body_.Title : kNotLoadedText; }
  std::string Comment() const { return body_.Loaded ? body_.Comment : kNotLoadedText; }
  // The title converted for display (computed once after loading).
  std::string DisplayTitle() const;
  // The local file to open.
  std::string RealPath() const;
  // The path the user knows the song by, for every text that names it: a local
  // song's own path (a song inside an archive: the archive's path with the
  // member's), never the file unpacked for the driver; an online song's
  // download file.
  std::string ShownPath() const;
  // The title of a song that has none of its own: its own file name in brackets.
  static std::string UntitledTitle(const std::string& virtualPath);
  // Every online song is downloaded to one name in the song download folder.
  std::string DownloadPath() const;

  // Driver mode of a file name by its extension (-1 for anything not a song).
  static DriverMode ClassifyExtension(const std::string& path);

 private:
  mutable TgFileInfoBody body_;  // DisplayTitle is filled in on first use
  mutable bool displayCached_ = false;
};

}  // namespace hibiki
