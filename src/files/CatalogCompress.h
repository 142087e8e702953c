// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logic of the catalog optimise window: the statistics of the catalog files,
// optimising (copying the valid records into fresh files, the old ones kept as
// backups) and deleting (the files renamed to their backup names). The window
// shows what this reports; the messages go through the UI host.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace hibiki {

class IUiHost;
class TCatalog;

struct TCatalogStatistics {
  int64_t IndexFileSize = 0;
  int64_t DataFileSize = 0;
  int32_t Total = 0;
  int32_t Valid = 0;
  int32_t Invalid = 0;
};

// A file size as the window shows it: size div 1024 followed by "kb".
std::string CatalogSizeText(int64_t bytes);

class TCatalogCompress {
 public:
  static constexpr const char* kMissingText =
      "カタログファイルがありません。\nSoundlakeのみ使用時はローカルカタログは作成されません。";
  static constexpr const char* kIndexHeaderText = "カタログインデックスヘッダが異常です";
  static constexpr const char* kDataHeaderText = "カタログデータヘッダが異常です";
  static constexpr const char* kNothingToDoText = "最適化する必要はありません。";
  static constexpr const char* kOptimisedText = "カタログパッケージの最適化が終了しました。";
  static constexpr const char* kOptimiseFailedText =
      "カタログファイルが作れません。フォルダ設定を確認してください。";
  static constexpr const char* kAskDeleteText =
      "カタログパッケージを削除しますか？\nこの処理では、タイトルキャッシュを初期化します。";
  static constexpr const char* kDeletedText =
      "バックアップの作成と、カタログパッケージの削除が終了しました。";
  static constexpr const char* kIndexBackupExtension = ".idxbak";
  static constexpr const char* kDataBackupExtension = ".datbak";

  // position and size in index-file bytes; (0, size) at the end.
  using Progress = std::function<void(int64_t position, int64_t size)>;
  using FolderExists = std::function<bool(const std::string& folder)>;

  TCatalogCompress(TCatalog& catalog, IUiHost& host);

  void SetProgress(Progress progress) { progress_ = std::move(progress); }
  // Whether a record's folder still exists (default: a local folder on disk).
  void SetFolderExists(FolderExists exists);

  // The window opens: the checks, the messages and the statistics before.
  void Open();
  bool OptimiseEnabled() const { return optimiseEnabled_; }
  bool DeleteEnabled() const { return deleteEnabled_; }
  const std::optional<TCatalogStatistics>& Before() const { return before_; }
  const std::optional<TCatalogStatistics>& After() const { return after_; }

  // "最適化 (&D)": true when the new files are in place.
  bool Optimise();
  // "削除": asks first; true when the files were set aside (the window closes).
  bool Delete();
  // The window has closed: the catalog reloads its index.
  void Close();

  // Statistics of a pair of catalog files; false when either is missing or has a
  // wrong header.
  bool ComputeStatistics(const std::string& indexFile, const std::string& dataFile,
                         TCatalogStatistics& stats) const;

 private:
  void Message(const char* text) const;
  static std::string ChangeExtension(const std::string& path, const char* extension);
  void Report(int64_t position, int64_t size) const {
    if (progress_) progress_(position, size);
  }

  TCatalog& catalog_;
  IUiHost& host_;
  Progress progress_;
  FolderExists folderExists_;
  bool optimiseEnabled_ = true;
  bool deleteEnabled_ = true;
  std::optional<TCatalogStatistics> before_;
  std::optional<TCatalogStatistics> after_;
};

}  // namespace hibiki
