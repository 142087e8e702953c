// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/EntryTags.h"

#include "util/Cp932Text.h"

namespace hibiki {
namespace {

// Blank and NUL cannot be the second byte of a code page 932 character (those start at 0x40), so
// cutting single bytes off the end never halves one. A field of blanks becomes empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

std::string Utf8(const std::string& cp932) { return Cp932ToUtf8(Trimmed(cp932)); }

}  // namespace

TID3 NewEntryTag(const std::string& titleCp932, const std::string& year, int genre,
                 const std::string& encoderVersion) {
  TID3 tag = TagFromTitle(titleCp932);
  tag.Comment = TagComment(encoderVersion);
  tag.Year = year;
  tag.Genre = static_cast<uint8_t>(genre);
  return tag;
}

TAudioTags TextTags(const std::string& titleCp932, const TID3& tag, int track) {
  TAudioTags tags;
  const TID3 pieces = TagFromTitle(titleCp932);
  // The comparison is exact, padding included: "Song" is stored as "Song" and 25 blanks, so a
  // field retyped without its blanks counts as edited.
  if (tag.Title == pieces.Title && tag.Artist == pieces.Artist && tag.Album == pieces.Album) {
    tags.Title = Utf8(titleCp932);
  } else {
    tags.Title = Utf8(tag.Title);
    tags.Artist = Utf8(tag.Artist);
    tags.Album = Utf8(tag.Album);
  }
  tags.Comment = Utf8(tag.Comment);
  tags.Year = Utf8(tag.Year);
  // Genre can be 0 to 255 but 148 names exist; 148 and above leave the text empty.
  if (tag.Genre < GenreNames().size()) tags.Genre = GenreNames()[tag.Genre];
  if (track > 0) tags.Track = std::to_string(track);
  return tags;
}

}  // namespace hibiki
