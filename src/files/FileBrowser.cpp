// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileBrowser.h"

#include <filesystem>

#include "files/Archive.h"
#include "files/FilePaths.h"
#include "util/Texts.h"

namespace hibiki {

TFileBrowser::TFileBrowser(IUiHost& host, IFilePlayer& player, const std::string& catalogFolder,
                           std::vector<TDriveEntry> drives, IOnlineFolders* online,
                           TArchiveCache* archives)
    : files_(grid_),
      catalog_(host),
      online_(host),
      list_(TFileListParts{host, files_, catalog_, player, online != nullptr ? *online : online_,
                           nullptr, nullptr, std::move(drives), archives}) {
  catalog_.Init(catalogFolder);
  catalog_.LoadIndex();
}

bool TFileBrowser::ListFolder(const std::string& folder, std::string& error) {
  std::error_code ec;
  // Set ahead so that each early return below carries a reason; the outcome of the listing
  // replaces it later.
  error = TrArgs("フォルダがありません: %1", {folder});
  if (folder.empty()) return false;
  std::string path = std::filesystem::absolute(folder, ec).lexically_normal().string();
  if (ec) return false;
  // A folder on disk, or an archive or a folder inside one.
  if (!std::filesystem::is_directory(path, ec) && !IsArchiveFolderPath(WithFolderSeparator(path)))
    return false;
  list_.SetCurrentPath(path);
  list_.SetDrivePath(list_.CurrentPath());
  // Messages are off only during this refresh, as the reason goes back to the caller through
  // error.
  list_.SetListingErrorsShown(false);
  list_.RefreshList();
  list_.SetListingErrorsShown(true);
  error = list_.ListingError();
  if (!error.empty()) return false;
  list_.FillAllTitles();
  return true;
}

void TFileBrowser::ListOnlineFolder(const std::string& path) {
  list_.SetCurrentPath(path);
  list_.SetDrivePath(list_.CurrentPath());
  list_.RefreshList();
}

std::vector<std::string> TFileBrowser::RowTexts() const {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < files_.RowCount(); ++i)
    texts.push_back(files_.RowText(i, list_.CurrentPath()));
  return texts;
}

}  // namespace hibiki
