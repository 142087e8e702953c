// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file list with everything it needs but a window: a plain grid, the rows,
// the title catalog and the online stand-in. hibiki-cli and the benchmarks list
// folders with it exactly as the window does, stepping the title reader without
// waiting for its timer.

#include <string>
#include <vector>

#include "files/Catalog.h"
#include "files/CurrentFiles.h"
#include "files/FileGrid.h"
#include "files/FileListServices.h"
#include "files/MainFileCtl.h"

namespace hibiki {

class TFileBrowser {
 public:
  // catalogFolder: where catalog.idx and catalog.dat live; drives: the drive list
  // (empty: the system's); online: the online catalog (null: the stand-in);
  // archives: where songs inside archives are unpacked for their titles.
  TFileBrowser(IUiHost& host, IFilePlayer& player, const std::string& catalogFolder,
               std::vector<TDriveEntry> drives = {}, IOnlineFolders* online = nullptr,
               TArchiveCache* archives = nullptr);

  // Lists a local folder (or an archive, or a folder inside one), reads every
  // missing title and stores the folder in the catalog when anything changed.
  // False, with the reason in error, when the folder does not exist, the archive
  // cannot be read or the folder is not in it; the reason is then not shown as
  // a message.
  bool ListFolder(const std::string& folder, std::string& error);
  // Lists an online folder ("#:\" or "#:\a\b", code page 932) as the window does.
  void ListOnlineFolder(const std::string& path);
  // The row texts (UTF-8), one per row.
  std::vector<std::string> RowTexts() const;

  TMainFileCtl& List() { return list_; }
  TCatalog& Catalog() { return catalog_; }
  TCurrentFiles& Files() { return files_; }

 private:
  TPlainFileGrid grid_;
  TCurrentFiles files_;
  TCatalog catalog_;
  TUnavailableOnlineFolders online_;
  TMainFileCtl list_;
};

}  // namespace hibiki
