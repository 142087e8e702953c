// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title catalog: per folder, the song file names with their titles, kept in
// two append-only files (catalog.idx, catalog.dat; layout in CatalogFormat.h) so
// that a known folder lists at once. Storing a folder appends a new block and a
// new index record and marks the folder's older records invalid in place; the
// optimise operations (CatalogCompress.h) copy the valid records into fresh files.
//
// A store writes the block first, then the index record, then the invalidation,
// each flushed to the medium before the next: a crash at any point leaves files
// that load, with every other folder's records intact. Damaged or foreign files
// are reported and never written over.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/CatalogFormat.h"
#include "files/FilesItem.h"

namespace hibiki {

class IUiHost;

// The catalog folder of the settings (CatalogFilePath), or the data folder's
// "Catalog" when the settings name none.
std::string CatalogFolderSetting();

class TCatalog {
 public:
  static constexpr const char* kIndexFileName = "catalog.idx";
  static constexpr const char* kDataFileName = "catalog.dat";
  static constexpr const char* kIndexHeaderBadText = "カタログインデックスヘッダが異常です";
  static constexpr const char* kIndexHeaderBadStoreText =
      "カタログインデックスヘッダが異常です\nメニューから最適化を行ってください。";
  static constexpr const char* kDataHeaderBadText =
      "カタログデータヘッダが異常です。\nメニューから最適化を行ってください。";
  static constexpr const char* kCannotCreateText =
      "カタログファイルが作れません。フォルダ設定を確認してください。";
  static constexpr const char* kOptimiseAdviceText =
      "無効なフォルダが１００を超えました。\nカタログファイルの最適化をおすすめします。\n"
      "メニューの「カタログファイルの最適化」で行えます。";
  static constexpr int32_t kAdviceInvalidCount = 100;

  explicit TCatalog(IUiHost& host);

  // Sets the catalog folder (and so the two file paths) and forgets the folder
  // being listed.
  void Init(const std::string& catalogFolder);
  // Reads the index file into Items. Missing file: no records. Wrong header: the
  // message and no records.
  void LoadIndex();

  // The folder being listed (a native path without trailing separator).
  void BeginFolder(const std::string& folder);
  // A leading "." is dropped and the rest lower-cased; empty extensions are ignored.
  void AddExtension(const std::string& extension);
  // Collects the names of the folder's files with one of the extensions, sorted.
  void ScanFiles();
  // The same over given names (the files of an archive's folder).
  void ScanNames(const std::vector<std::string>& names);
  int32_t FileCount() const { return static_cast<int32_t>(names_.size()); }
  const std::vector<std::string>& FileNames() const { return names_; }

  // Appends one file row per name found, with the titles stored for the folder.
  // Returns the dirty verdict: the stored record names a file that is gone.
  bool MergeTitles(const std::string& folder, std::vector<TFilesItem>& rows);
  // Appends a new record for the folder; true when it was written. Titles are
  // trimmed and cut to 255 bytes; names are kept as they are (a name that does
  // not fit a record is left out).
  bool StoreFolder(const std::string& folder, const std::vector<TCatalogPair>& pairs);

  // The gain stored beside a song's title; none when it was never measured.
  std::optional<TSongGain> StoredGain(const std::string& folder, const std::string& name) const;
  // Keeps a song's measured gain beside its title: in place when the folder's
  // block has a slot for it, else in a new block of the folder (the song added
  // with title when the folder does not list it yet). True when written.
  bool StoreGain(const std::string& folder, const std::string& name, const std::string& title,
                 const TSongGain& gain);

  // The pairs stored for a folder (or a playlist); false when there are none.
  bool StoredTitles(const std::string& folder, std::vector<TCatalogPair>& pairs) const {
    bool headerBad = false;
    return ReadStoredPairs(folder, pairs, headerBad);
  }
  // Data offset of the folder's last record under the folder's key; 0 for none.
  int32_t FindFolder(const std::string& folder) const;
  // Key of a folder: its volume's serial number for a local path, else 0.
  int32_t KeyOf(const std::string& folder) const;
  // Replaces how keys are computed (tests: folders on different volumes).
  void SetKeyFunction(std::function<int32_t(const std::string&)> keyOf);

  const std::vector<TCatalogIndex>& Items() const { return items_; }
  const std::string& CatalogFolder() const { return folder_; }
  std::string IndexFileName() const;
  std::string DataFileName() const;

 private:
  // The block of a folder's record and its offset; false when there is none or
  // it is damaged (headerBad: the data file's header is wrong).
  bool ReadStoredBlock(const std::string& folder, TCatalogBlock& block, int32_t& offset,
                       bool& headerBad) const;
  // The stored pairs of a folder's record; false when there is none or it is damaged
  // (headerBad: the data file's header is wrong).
  bool ReadStoredPairs(const std::string& folder, std::vector<TCatalogPair>& pairs,
                       bool& headerBad) const;
  void Message(const char* text) const;
  void DamageMessage(const char* text) const;  // a damaged catalog file
  static std::string WithSeparator(const std::string& folder);

  IUiHost& host_;
  std::string folder_;
  std::vector<TCatalogIndex> items_;
  std::function<int32_t(const std::string&)> keyOf_;

  std::string listedFolder_;
  std::vector<std::string> extensions_;
  std::vector<std::string> names_;
};

}  // namespace hibiki
