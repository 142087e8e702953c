// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is known of an opened song, for the song information commands: its
// driver, titles, length and sample banks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "loudness/Loudness.h"

namespace hibiki {

class TPlayControl;

struct TSongRecordBank {
  std::string Kind;
  std::string Name;           // UTF-8
  std::optional<bool> Found;  // empty where the driver does not tell
};

struct TSongRecord {
  std::string Path;     // as named by the user
  std::string Driver;   // the driver mode's name
  std::string Title;    // UTF-8, "" when none
  // The fields below are known only once the song was opened: empty (not read)
  // in the record of a song that was not.
  std::optional<std::string> Comment;   // UTF-8 (FMP and PMD), "" for other songs
  std::optional<std::string> Composer;  // UTF-8 (PMD's #Composer, SPC's ID666 artist), "" when none
  std::optional<int64_t> LengthMs;      // also empty where the driver does not measure it
  std::optional<int64_t> LoopLengthMs;
  std::optional<std::vector<TSongRecordBank>> Banks;
  std::optional<TLoudness> Loudness;  // measured only when asked for
};

// The record of the song the control opened last (path as the user named it).
TSongRecord PlayingSongRecord(const TPlayControl& control, const std::string& path);
// A record of a file that was not opened: its path, the driver of its name and
// the title read without the driver; what only the driver reads stays empty.
TSongRecord UnopenedSongRecord(const std::string& path, const std::string& title);

// "m:ss.mmm" (hours as "h:mm:ss.mmm"); "unknown" when not known.
std::string SongLengthText(const std::optional<int64_t>& ms);

// The record as one line of JSON, as docs/schema/song-info.schema.json describes it.
std::string SongRecordJson(const TSongRecord& record);

}  // namespace hibiki
