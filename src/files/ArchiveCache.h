// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Songs inside archives, unpacked for the drivers, which open songs and their
// sample files by file name. Each song goes into a folder of this run below the
// cache folder ("<cache>/archives/run-<pid>-XXXXXX/<n>/"), under a name the
// program makes ("song" + the song's extension); the sample files the song names
// are taken from the song's folder in the same archive and written beside it
// under the name the song gives them (parts checked as every sample name is, so
// none ever leaves that folder). A slot's folder is removed when the slot is
// used again or released, and the run's folder when the object goes; folders
// left by runs that ended without removing theirs are removed on the first use.
//
// While the object lives, the file information's real path of an archive
// member is the unpacked file of the slot holding it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "drivers/gFileInfo.h"

namespace hibiki {

class TArchiveCache {
 public:
  // What an unpacked song is for: the playing song stays until the next one;
  // a song whose title is read goes as soon as it is read.
  enum class TSlot { Playing, Title };

  // cacheBase: the program's cache folder (CacheFolder()); nothing is made
  // before the first song is unpacked.
  explicit TArchiveCache(std::string cacheBase);
  ~TArchiveCache();
  TArchiveCache(const TArchiveCache&) = delete;
  TArchiveCache& operator=(const TArchiveCache&) = delete;

  // Unpacks the member song of an archive path into the slot (what the slot
  // held is removed first). The unpacked file, or "" with the reason.
  std::string ExtractSong(TSlot slot, const std::string& virtualPath, std::string& error);
  // Unpacks the sample files the slot's song names (names as the song stores
  // them), looked up in the song's folder of the archive (each part exactly or
  // else ignoring letter case). Names not in the archive are left to the
  // driver's own search of the sample folders. The number written.
  int ExtractSamples(TSlot slot, const std::vector<std::string>& names);
  // Removes the slot's folder.
  void Release(TSlot slot);

  // The unpacked file of a virtual path, or the path itself when no slot holds it.
  std::string RealPathOf(const std::string& virtualPath) const;
  // Reads the titles of a song (in an archive or not) into info: the member is
  // unpacked only for that while.
  void ReadTitles(TgFileInfo& info);
  // The songs of one archive (names inside it) whose titles are about to be read
  // one after another (a listing): the first of them read takes them all from
  // the archive in one pass, within kTitleBatchBytes at a time, so that a solid
  // archive is unpacked once for the listing rather than once per song. Replaces
  // what was expected before; an empty list expects nothing.
  void ExpectTitles(const std::string& archive, const std::vector<std::string>& inner);
  static constexpr size_t kTitleBatchBytes = 32u << 20;

  // The folder of this run; "" before the first unpacking.
  const std::string& RunFolder() const { return runFolder_; }

 private:
  struct THeld {
    std::string VirtualPath;
    std::string Folder;  // the slot's folder, with its trailing "/"
    std::string File;    // the unpacked song
  };
  bool EnsureRunFolder(std::string& error);
  // Writes a song's bytes into the slot (what it held is removed first).
  std::string PlaceSong(TSlot slot, const std::string& virtualPath, const std::string& inner,
                        const std::vector<uint8_t>& data, std::string& error);
  // The bytes of an expected song, read in one pass with the others; false when
  // it is not expected (or could not be read in the pass).
  bool TakeExpected(const std::string& archive, const std::string& inner,
                    std::vector<uint8_t>& data);
  void RemoveStaleRuns() const;
  THeld& Held(TSlot slot) { return held_[slot == TSlot::Playing ? 0 : 1]; }
  const THeld& Held(TSlot slot) const { return held_[slot == TSlot::Playing ? 0 : 1]; }

  std::string cacheBase_;
  std::string runFolder_;
  THeld held_[2];
  unsigned serial_ = 0;
  std::function<std::string(const std::string&)> previousRealPathOf_;
  std::string expectedArchive_;
  std::set<std::string> expected_;                       // not read yet
  std::map<std::string, std::vector<uint8_t>> fetched_;  // read in the last pass
};

}  // namespace hibiki
