// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measured gains of local songs, kept in the title catalog beside their
// titles (the record of the song's folder): looked up when a song starts, stored
// when a conversion or a play to the end has measured one.

#include <optional>
#include <string>

#include "loudness/Loudness.h"

namespace hibiki {

class TCatalog;

// The gain at unity volume of a render made at that volume (1024 = unity).
TSongGain UnityGainOf(const TLoudness& loudness, int32_t volume);

class TSongGains {
 public:
  explicit TSongGains(TCatalog& catalog) : catalog_(catalog) {}

  // Whether a gain of the song can be kept: a local song file or one inside an archive.
  bool Keeps(const std::string& songPath) const;
  // None for a song never measured, or one that is no local file.
  std::optional<TSongGain> Stored(const std::string& songPath) const;
  // titleCp932: the song's title as the file list shows it, for a folder that
  // does not list the song yet. True when written.
  bool Store(const std::string& songPath, const std::string& titleCp932, const TSongGain& gain);
  // After a conversion: the loudness of a render made at volume, when it was
  // the whole song (not cut short by a time limit).
  bool StoreRendered(const std::string& songPath, const std::string& titleCp932,
                     const std::optional<TLoudness>& loudness, int32_t volume, bool wholeSong);

 private:
  TCatalog& catalog_;
};

}  // namespace hibiki
