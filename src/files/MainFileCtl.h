// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file list's navigation: the current path and the remembered folder of
// every drive, listing a folder into rows (folders, "..", song files whose
// driver can be loaded, drive rows), the background title reader, and opening
// typed or pasted names. The grid, the timer, the clipboard and the dialogs are
// reached through IFileGrid (via TCurrentFiles) and IUiHost; playing a file, the
// online catalog and the conversion window through FileListServices.h.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/DriveList.h"
#include "files/FileListServices.h"
#include "files/Playlist.h"
#include "records/DriverMode.h"
#include "util/Settings.h"

namespace hibiki {

class IPlayerWindow;
class IUiHost;
class IUiTimer;
class TArchiveCache;
class TCatalog;
class TCurrentFiles;

struct TFileListParts {
  IUiHost& Host;
  TCurrentFiles& Files;
  TCatalog& Catalog;
  IFilePlayer& Player;
  IOnlineFolders& Online;
  IConverterSink* Converter = nullptr;    // null: the conversion window is not open
  const IPlayerWindow* Window = nullptr;  // PlayStarting holds the title reader off
  // The drive list; empty: built from the system.
  std::vector<TDriveEntry> Drives;
  // Where songs inside archives are unpacked to read their titles; null: the
  // rows of an archive keep their file names as titles.
  TArchiveCache* Archives = nullptr;
};

// Which file CopyFileText describes.
enum class TCopySource { Playing, Cursor };

class TMainFileCtl {
 public:
  // The drive characters of the settings (kDriveCharacters): slot k (1..37) of
  // DrivePaths remembers the drive of the k-th character; slot 0 is the current
  // path. Local drives take the letters in the order of the drive list.
  static constexpr const char* kDriveAlphabet = kDriveCharacters;
  static constexpr size_t kDrivePathSlots = 38;
  static constexpr uint32_t kFirstTitleIntervalMs = 16;
  static constexpr uint32_t kTitleIntervalMs = 50;
  static constexpr int32_t kTitlesPerTick = 2;
  static constexpr int32_t kRowsAboveCursor = 7;

  static constexpr const char* kNoLogicalDriveText = "Cannot preparation Logical Drive";
  static constexpr const char* kFileMissingText = "%1 が存在しません。";
  static constexpr const char* kPlaylistSkippedText = "プレイリストの項目を飛ばしました: ";
  static constexpr const char* kNothingToSaveText = "プレイリストに保存する曲がありません。";
  static constexpr const char* kPlaylistSaveFailedText = "プレイリストを保存できませんでした: ";
  static constexpr const char* kOpenByNameCaption = "ファイル名を指定して再生/移動";
  static constexpr const char* kOpenByNamePrompt =
      "存在しないフォルダを指定しても落ちないはずですが一応注意してください。";
  static constexpr const char* kNoDrivePartText = "ドライブ部分が見つかりませんでした。";
  static constexpr const char* kUndefinedText = "未定義エラー";
  static constexpr const char* kOnDriveText = "ドライブ上では実行できません。";
  static constexpr const char* kOnFolderText = "フォルダ上では実行できません。";
  static constexpr const char* kNoFileInfoText = "ファイル情報が取得できませんでした。";
  static constexpr const char* kLinkOnlyText = "Soundlake内のファイル以外はリンクできません。";
  static constexpr const char* kLinkPrefix = "snlk:///";
  static constexpr const char* kConverterClosedText =
      "Shift+Returnでカーソル位置のファイルを登録\n"
      "Shift+Spaceでカーソル位置のファイルを登録し次の行に移動\n"
      "Ctrl+Spaceでカーソル位置以下全てのファイルを登録\n"
      "右クリックメニューからの登録\n"
      "\n"
      "以上の機能はWave/MP3/Ogg変換ウィンドウが開いているときのみ有効です。";

  explicit TMainFileCtl(TFileListParts parts);
  ~TMainFileCtl();
  TMainFileCtl(const TMainFileCtl&) = delete;
  TMainFileCtl& operator=(const TMainFileCtl&) = delete;

  // Whether the driver of a mode can be loaded (default: its libraries are present).
  void SetDriverAvailable(std::function<bool(DriverMode)> available);

  std::string GetTruePathFromVirtualPath(const std::string& path) const;
  void BuildDriveList();
  const std::vector<TDriveEntry>& Drives() const { return drives_; }

  const std::string& CurrentPath() const { return drivePaths_[0]; }
  // Sets the current path (a trailing separator is added) without listing.
  void SetCurrentPath(const std::string& path);
  std::array<std::string, kDrivePathSlots>& DrivePaths() { return drivePaths_; }
  // The 38 paths from and to the CurrentPath section of the settings.
  void ImportDrivePaths();
  void ExportDrivePaths() const;
  // The slot of a path's drive; 0 when it has none.
  size_t DriveSlot(const std::string& path) const;
  std::string GetDrivePath(const std::string& path) const;
  void SetDrivePath(const std::string& path);

  void RefreshList();
  // Why the last listing could not list the current path (an archive that
  // cannot be read, a folder that is not in its archive, a playlist that
  // cannot be read); "" when it could. It is shown as a message too, unless
  // the front end takes it from here (SetListingErrorsShown(false)).
  const std::string& ListingError() const { return listingError_; }
  void SetListingErrorsShown(bool shown) { listingErrorsShown_ = shown; }
  // The file a row stands for: the current folder's file of that name, or in a
  // playlist's listing the song of its entry.
  std::string RowPath(int32_t row) const;
  // Whether the list shows a playlist (the current path is "/x/list.m3u8/").
  bool ListingPlaylist() const;
  // The song rows as playlist entries (local songs only), in the list's order.
  std::vector<TPlaylistEntry> ListAsPlaylist() const;
  // Saves the song rows as an M3U8 playlist (".m3u8" is added to a name
  // without a playlist extension); the message and false when nothing was
  // written. The file's path (UTF-8) goes in saved.
  bool SaveListAsPlaylist(const std::string& path, std::string* saved = nullptr);
  void EnterFolder(const std::string& name);
  void GoParentFolder();
  void ChangeDrive(const std::string& name);
  std::string ResolvePath(const std::string& text);
  void OpenPath(const std::string& path, bool forceSelect);

  // One step of the background title reader (the file-grid timer's tick).
  void FillTitles();
  // Whether the title reader still has work (its timer runs).
  bool TitlesPending() const;
  // Steps the title reader until it is done, without waiting for the timer.
  void FillAllTitles();
  bool CatalogDirty() const { return catalogDirty_; }
  // Titles read from song files since the list was created.
  int32_t TitlesRead() const { return titlesRead_; }

  // The open-by-name dialog, starting with text (none: the playing song's path).
  void OpenByName(const std::optional<std::string>& text);
  // Opens what the dialog's text names (UTF-8), without the dialog.
  void OpenTypedName(const std::string& text);
  void CopyFileText(TCopySource source, bool withName, bool withTitle, bool asHtml, bool asLink);
  void SendToConverter(bool all, bool next);
  // A drag from the list (after the drag delay): the row becomes the cursor row;
  // the entry the conversion window receives when the row is a file and that
  // window is open, else none (the drag is cancelled).
  std::optional<TConvertEntry> DragEntry(int32_t row);

 private:
  TConvertEntry ConvertEntryFor(int32_t row) const;
  void ScanLocalFolder(std::vector<TFilesItem>& rows);
  void ScanArchiveFolder(std::vector<TFilesItem>& rows);
  void ScanPlaylist(std::vector<TFilesItem>& rows);
  // The song rows of the listed folder among names (none: the folder's files),
  // with the catalog's titles, then the first row again.
  void AppendSongRows(std::vector<TFilesItem>& rows, const std::vector<std::string>* names);
  void ReadRowTitle(int32_t row);
  void StoreTitles();
  void Message(const std::string& text) const;
  void ListingFailed(const std::string& text);
  // Removes a doubled separator after the drive part, with the debug message.
  std::string RepairDoubledSeparator(std::string path) const;

  std::string listingError_;
  bool listingErrorsShown_ = true;
  IUiHost& host_;
  TCurrentFiles& files_;
  TCatalog& catalog_;
  IFilePlayer& player_;
  IOnlineFolders& online_;
  IConverterSink* converter_;
  const IPlayerWindow* window_;
  TArchiveCache* archives_;
  std::vector<TDriveEntry> drives_;
  std::array<std::string, kDrivePathSlots> drivePaths_;
  std::function<bool(DriverMode)> driverAvailable_;
  std::unique_ptr<IUiTimer> timer_;
  // In a playlist's listing: the song each row name stands for.
  std::map<std::string, std::string> playlistSongs_;
  bool catalogDirty_ = false;
  int32_t titlesRead_ = 0;
};

}  // namespace hibiki
