// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tag of a conversion list entry (TID3) and the 256-byte block appended to
// every MP3 file: 128 bytes of ID text, then an ID3v1 tag. Texts are code page
// 932 bytes as the list holds them.

#include <array>
#include <cstdint>
#include <string>

namespace hibiki {

struct TID3 {
  std::string Title;
  std::string Artist;
  std::string Album;
  std::string Comment;
  std::string Year;
  uint8_t Genre = 0;
  std::string ID;

  bool operator==(const TID3&) const = default;
};

inline constexpr size_t kTagBlockBytes = 256;
inline constexpr size_t kTagFieldBytes = 30;  // Title, Artist, Album, Comment
inline constexpr size_t kTagYearBytes = 4;

// Every byte a blank, then the fields cut at their widths: ID (0, 128), "TAG"
// (128), Title (131, 30), Artist (161, 30), Album (191, 30), Year (221, 4),
// Comment (225, 30), Genre (255).
std::array<uint8_t, kTagBlockBytes> TagBlock(const TID3& tag);

// Title, Artist and Album from three consecutive pieces of a title padded with
// 90 blanks; a piece grows while it holds 28 bytes or fewer and never splits a
// double-byte character, so it holds 29 or 30 bytes. The other fields are empty,
// Genre 0.
TID3 TagFromTitle(const std::string& title);

// The ID text given to an entry at encoding time: two NUL bytes,
// "MDXDecodeID:Hibiki 2.60", NUL, "MP3EncodeID:LAME", the encoder's version
// text, NUL.
std::string TagIdText(const std::string& encoderVersion);

// The comment given to new entries: "dec:Hibiki2.60 enc:LAME" + version text.
std::string TagComment(const std::string& encoderVersion);

// The 148 ID3v1 genre names with the Winamp extensions, spelled without blanks
// ("ClassicRock", "Game" = 36).
const std::array<const char*, 148>& GenreNames();

}  // namespace hibiki
