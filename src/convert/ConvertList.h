// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversion window's list without the window: the TencFile entries with
// their output names and tags, adding (with the 65535-entry limit and the
// summary of a drop's errors), sorting, and the .mpp list files (version 0.2
// written, 0.1 and 0.2 read). Paths are native (UTF-8) or online ("#:\");
// titles and tags are code page 932 inside, UTF-8 in the 0.2 file.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "convert/Id3Tag.h"
#include "convert/MppSetting.h"

namespace hibiki {

struct TencFile {
  std::string FullPath;
  std::string Title;         // display title
  std::string WaveFilename;  // the output path, always ending in ".wav"
  TID3 ID3;
  bool operator==(const TencFile&) const = default;
};

// Where outputs go (the settings' [ExtendConvert] folders).
struct TOutputFolders {
  std::string Local;        // WaveLocalPath
  bool BesideSong = false;  // WaveLocalEqualMDXFolder
  std::string Network;      // WaveNetworkPath, for songs of the online drive
};

enum class TSortKey { FullPath, FileName, Title, Output };

// Why a dropped file was not added, in the order the summary lists them.
enum class TDropError { Folder, Missing, Network, Unsupported };

class TConvertList {
 public:
  static constexpr size_t kMaxEntries = 65535;
  static constexpr const char* kFullText = "65536ファイル以上は登録できません。";
  static constexpr const char* kUnknownVersionText = "認識できないバージョンのMPPファイルです。";
  static constexpr const char* kVersion01 = "HibikiMP3ListFile(mpp) Ver0.1";
  static constexpr const char* kVersion02 = "HibikiMP3ListFile Ver0.2";
  static constexpr const char* kDropSummaryText = "以下のエラーが検出されました。";

  const std::vector<TencFile>& Entries() const { return entries_; }
  size_t Count() const { return entries_.size(); }
  TMPPSetting& Settings() { return settings_; }
  const TMPPSetting& Settings() const { return settings_; }
  TencFile& At(size_t i) { return entries_.at(i); }

  // The entry of a song: its output path by the folder rule, its tag from the
  // title (the encoder's version in the comment, the list's year and genre).
  TencFile MakeEntry(const std::string& path, const std::string& titleCp932,
                     const TOutputFolders& folders, const std::string& encoderVersion) const;
  // Appends; false when the list already holds 65535 entries (kFullText).
  bool Add(TencFile entry);
  void Remove(size_t index);
  void Clear() { entries_.clear(); }
  // Selection-exchange sort, keys compared byte-wise.
  void Sort(TSortKey key, bool ascending);

  // Reads a list file: the list is emptied and the settings reset first; a
  // missing file leaves them so. False with kUnknownVersionText for another
  // version. Entries without a path or output are skipped; the 65535th is the last.
  // mp3Available false turns an MP3 list into WAV.
  bool Load(const std::string& path, bool mp3Available, std::string& message);
  // Writes the list as version 0.2 (the old file is replaced); false when it
  // cannot be written.
  bool Save(const std::string& path) const;

 private:
  std::vector<TencFile> entries_;
  TMPPSetting settings_;
};

// The output of an entry in a format: WaveFilename with the format's extension.
std::string EntryOutput(const TencFile& entry, TAudioFormat format);

// The output path of a song (its extension replaced by ".wav") by the folder rule.
std::string EntryOutputPath(const std::string& path, const TOutputFolders& folders);

// The error of one dropped path, none when it may be added (classified: whether
// the file information knows the file as a song).
bool DropErrorOf(const std::string& path, const std::function<bool(const std::string&)>& classified,
                 TDropError& error);
// The one message after a drop: the heading, an empty line, each error that
// occurred in the fixed order, each followed by a line break; empty for none.
std::string DropSummary(const std::vector<TDropError>& errors);

}  // namespace hibiki
