// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SPC dump header and its ID666 tag as the SPC adapter reads them, and the
// file-list title made from them.

#include <cstdint>
#include <span>
#include <string>

namespace hibiki {

struct TID666 {
  std::string SongTitle;
  std::string GameTitle;
  std::string DumperName;
  std::string Comments;
  uint32_t SongSeconds = 0;  // play length, seconds
  uint32_t FadeMs = 0;       // fade length, milliseconds
  std::string ArtistName;
  uint8_t ChannelDisables = 0;
  uint8_t Emulator = 0;
};

// The extended tag is not read.
struct TExtID666 {};

struct TSPCInfo {
  std::string HeaderId;  // the first 33 bytes
  uint8_t MinorVersion = 0;
  uint32_t TotalLength = 0;  // play length x 1000 + fade length, milliseconds
  bool HasTag = false;
  bool TextTag = false;
  TID666 Tag;
  TExtID666 ExtTag;
};

// Result codes of ReadSpcHeader.
enum : int {
  kSpcHeaderOk = 0,
  kSpcHeaderInvalid = 1,
  kSpcHeaderUnknownId = 3,
  kSpcHeaderTooShort = 4,
};

inline constexpr size_t kSpcFileSize = 66048;

// Reads the header and tag of an SPC image; clears the tag fields first. A file
// that does not begin with one of the four SPC headers gives kSpcHeaderUnknownId
// whatever its size; a known header in a file shorter than a dump gives
// kSpcHeaderTooShort.
int ReadSpcHeader(std::span<const uint8_t> image, TSPCInfo& info);

// Why an SPC file could not be loaded, for a ReadSpcHeader result other than
// 0 (fileSize: the file's size in bytes); "" for 0.
std::string SpcLoadErrorText(int result, size_t fileSize);

// The file-list title of an SPC file from a ReadSpcHeader result (result 0:
// the tag's fields "song|game|dumper|comments", the song field empty when the
// tag has none, or "" without a tag; not a dump: ""; other results: the error
// text). The file information puts the song's own name where it is empty.
std::string SpcTitleText(int result, const TSPCInfo& info);

}  // namespace hibiki
