// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/spc/SpcHeader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace hibiki {
namespace {

// All four header strings are exactly this long; the plain 0.10 one reaches it through its
// trailing blank.
constexpr size_t kIdLength = 33;
constexpr std::string_view kId010Plain = "SNES-SPC700 Sound File Data 0.10 ";
constexpr std::string_view kId010 = "SNES-SPC700 Sound File Data v0.10";
constexpr std::string_view kId020 = "SNES-SPC700 Sound File Data v0.20";
constexpr std::string_view kId030 = "SNES-SPC700 Sound File Data v0.30";
// Marks that follow the header string: two kEof bytes at 0x21 and 0x22, then at 0x23 either kEof
// for a tag or kNoTag for none.
constexpr uint8_t kEof = 26;
constexpr uint8_t kNoTag = 27;

// Text up to the first zero byte, at most maxChars characters.
std::string Text(std::span<const uint8_t> image, size_t offset, size_t maxChars) {
  std::string s;
  // A field filled to its last byte needs no terminator, and the end of the image also ends the
  // text.
  for (size_t i = 0; i < maxChars && offset + i < image.size(); ++i) {
    const uint8_t c = image[offset + i];
    if (c == 0) break;
    s += static_cast<char>(c);
  }
  return s;
}

// A decimal number written in at most `width` characters: leading blanks, then
// the digits up to the first other byte (dumpers pad the field with zero bytes);
// 0 when no digit follows the blanks.
uint32_t DecimalText(std::span<const uint8_t> image, size_t offset, size_t width) {
  // There is no check against the image's end, so callers must pass a whole dump. In a field of 3,
  // " 95" gives 95, and "12" followed by a zero byte gives 12.
  size_t i = 0;
  while (i < width && image[offset + i] == ' ') ++i;
  uint64_t value = 0;
  for (; i < width; ++i) {
    const uint8_t c = image[offset + i];
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return static_cast<uint32_t>(value);
}

uint32_t Le(std::span<const uint8_t> image, size_t offset, size_t bytes) {
  uint32_t v = 0;
  // Low byte first, for at most 4 bytes: 0x78 0x00 0x00 gives 120. The caller must make sure the
  // bytes exist.
  for (size_t i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(image[offset + i]) << (8 * i);
  return v;
}

uint8_t DigitValue(uint8_t c) { return (c >= '0' && c <= '9') ? static_cast<uint8_t>(c - '0') : 0; }

void ReadTitles(std::span<const uint8_t> image, TID666& tag) {
  // These four fields sit at the same offsets in the text and binary layouts, so they can be read
  // before the layout is known.
  tag.SongTitle = Text(image, 0x2E, 32);
  tag.GameTitle = Text(image, 0x4E, 32);
  tag.DumperName = Text(image, 0x6E, 16);
  tag.Comments = Text(image, 0x7E, 32);
}

void ReadWholeTag(std::span<const uint8_t> image, TSPCInfo& info) {
  TID666& tag = info.Tag;
  ReadTitles(image, tag);
  // In the text layout this byte is the emulator digit, and even the character '0' is nonzero. The
  // binary layout ends one byte earlier, at 0xD1.
  info.TextTag = image[0xD2] != 0;
  if (info.TextTag) {
    tag.SongSeconds = DecimalText(image, 0xA9, 3);
    // Five digits of fade push the artist to 0xB1 and everything after it one byte further than in
    // the binary layout, where the fade takes four bytes.
    tag.FadeMs = DecimalText(image, 0xAC, 5);
    tag.ArtistName = Text(image, 0xB1, 32);
    tag.ChannelDisables = image[0xD1];
    tag.Emulator = DigitValue(image[0xD2]);
  } else {
    // Three bytes allow up to 16777215 seconds, more than the library's 32-bit units can hold,
    // which is why LoadSpc clamps.
    tag.SongSeconds = Le(image, 0xA9, 3);
    tag.FadeMs = Le(image, 0xAC, 4);
    tag.ArtistName = Text(image, 0xB0, 32);
    tag.ChannelDisables = image[0xD0];
    tag.Emulator = DigitValue(image[0xD1]);
  }
}

}  // namespace

int ReadSpcHeader(std::span<const uint8_t> image, TSPCInfo& info) {
  // TotalLength is not reset here; LoadSpc computes it after a good result. HeaderId stays empty
  // for an unknown or short file.
  info.Tag = TID666{};
  info.HasTag = false;
  info.TextTag = false;
  info.MinorVersion = 0;
  info.HeaderId.clear();
  // A file that does not even begin like an SPC dump is not one, whatever its size.
  if (image.size() < kIdLength) return kSpcHeaderUnknownId;
  std::string headerId(reinterpret_cast<const char*>(image.data()), kIdLength);
  // Some headers end in a zero byte where the plain 0.10 string has a blank; both are accepted as
  // the same.
  if (headerId[32] == '\0') headerId[32] = ' ';
  if (headerId != kId010Plain && headerId != kId010 && headerId != kId020 && headerId != kId030)
    return kSpcHeaderUnknownId;
  // From here on every fixed offset, up to 0xD2 in the tag, lies inside the image.
  if (image.size() < kSpcFileSize) return kSpcHeaderTooShort;

  info.HeaderId = std::move(headerId);
  // The view must refer to info.HeaderId, since headerId has been moved from.
  const std::string_view id = info.HeaderId;
  const bool eofMarks = image[0x21] == kEof && image[0x22] == kEof;

  if (id == kId010Plain) {
    // The plain 0.10 header carries no marks: its next four bytes must all be zero.
    if (image[0x21] || image[0x22] || image[0x23] || image[0x24]) return kSpcHeaderInvalid;
    info.HasTag = true;
    info.MinorVersion = 0;
    ReadTitles(image, info.Tag);
    return kSpcHeaderOk;
  }
  if (id == kId010) {
    if (!eofMarks) return kSpcHeaderInvalid;
    info.HasTag = false;
    info.MinorVersion = image[0x24];
    return info.MinorVersion == 10 ? kSpcHeaderOk : kSpcHeaderInvalid;
  }
  if (id == kId020) {
    if (!eofMarks) return kSpcHeaderInvalid;
    if (image[0x23] == kNoTag) {
      info.HasTag = false;
      info.MinorVersion = image[0x24];
      return info.MinorVersion == 10 ? kSpcHeaderOk : kSpcHeaderInvalid;
    }
    info.HasTag = true;
    return kSpcHeaderInvalid;
  }
  if (id == kId030) {
    if (!eofMarks) return kSpcHeaderInvalid;
    // A v0.30 dump without a tag is still good, and its minor version is stored but not tested.
    // LoadSpc then takes the lengths from the settings.
    info.HasTag = image[0x23] == kEof;
    info.MinorVersion = image[0x24];
    if (info.HasTag) ReadWholeTag(image, info);
    return kSpcHeaderOk;
  }
  return kSpcHeaderUnknownId;
}

std::string SpcLoadErrorText(int result, size_t fileSize) {
  switch (result) {
    case kSpcHeaderOk: return {};
    case kSpcHeaderUnknownId:
      return "SPCError: not an SPC dump (the file does not begin with an SPC header)";
    case kSpcHeaderTooShort:
      return "SPCError: the dump is cut short (" + std::to_string(fileSize) +
             " bytes; a dump holds " + std::to_string(kSpcFileSize) + ")";
    // Takes kSpcHeaderInvalid and any other code.
    default:
      return "SPCError: the SPC header is damaged (its marks or version are not an SPC dump's)";
  }
}

std::string SpcTitleText(int result, const TSPCInfo& info) {
  switch (result) {
    case kSpcHeaderOk: break;
    // Not an SPC dump at all: titled by its name like any other file.
    case kSpcHeaderUnknownId: return {};
    case kSpcHeaderTooShort: return "SPCError:InvalidFileSize (66048byte under)";
    default: return "SPCError:InvalidHeader";
  }
  if (!info.HasTag) return {};
  const TID666& t = info.Tag;
  // A tag with all four fields blank counts as no tag, rather than giving the bare title "|||".
  // With only a game title "X" the result is "|X||".
  if (t.SongTitle.empty() && t.GameTitle.empty() && t.DumperName.empty() && t.Comments.empty())
    return {};
  // An empty song title leaves the first field empty, for the song's own name.
  return t.SongTitle + "|" + t.GameTitle + "|" + t.DumperName + "|" + t.Comments;
}

}  // namespace hibiki
