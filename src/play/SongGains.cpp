// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/SongGains.h"

#include <cmath>
#include <filesystem>

#include "files/Archive.h"
#include "files/Catalog.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// The catalog's folder and name of a local song file or of a song inside an
// archive (whose folder is kept under the archive's path, as the file list
// keeps its titles), named absolutely or from the current folder; false for
// anything else (online songs, missing files).
bool SplitSongPath(const std::string& songPath, std::string& folder, std::string& name) {
  std::error_code ec;
  if (songPath.empty() || songPath[0] == '#') return false;
  const fs::path path = fs::absolute(songPath, ec).lexically_normal();
  if (ec || !(fs::is_regular_file(path, ec) || IsArchiveMemberPath(path.string()))) return false;
  folder = path.parent_path().string();
  name = path.filename().string();
  return !folder.empty() && !name.empty();
}

}  // namespace

TSongGain UnityGainOf(const TLoudness& loudness, int32_t volume) {
  TSongGain gain = GainOf(loudness);
  if (volume > 0 && volume != 1024) {
    const double scale = volume / 1024.0;
    gain.GainDb += 20.0 * std::log10(scale);
    gain.Peak /= scale;
  }
  return gain;
}

bool TSongGains::Keeps(const std::string& songPath) const {
  std::string folder, name;
  return SplitSongPath(songPath, folder, name);
}

std::optional<TSongGain> TSongGains::Stored(const std::string& songPath) const {
  std::string folder, name;
  if (!SplitSongPath(songPath, folder, name)) return std::nullopt;
  return catalog_.StoredGain(folder, name);
}

bool TSongGains::Store(const std::string& songPath, const std::string& titleCp932,
                       const TSongGain& gain) {
  std::string folder, name;
  if (!SplitSongPath(songPath, folder, name) || catalog_.CatalogFolder().empty()) return false;
  return catalog_.StoreGain(folder, name, titleCp932, gain);
}

bool TSongGains::StoreRendered(const std::string& songPath, const std::string& titleCp932,
                               const std::optional<TLoudness>& loudness, int32_t volume,
                               bool wholeSong) {
  if (!loudness || !wholeSong || volume <= 0) return false;
  return Store(songPath, titleCp932, UnityGainOf(*loudness, volume));
}

}  // namespace hibiki
