// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "convert/EntryTags.h"
#include "convert/Id3Tag.h"

namespace hibiki {
namespace {

// Checks how a song title becomes tag data: TagFromTitle cuts it into pieces, TagBlock lays a TID3
// out as fixed-width bytes, and TextTags gives the same data as text. Field reads a span of the
// block back as a string so blanks and offsets compare byte for byte; it checks no bounds, so at +
// width must stay inside the block.
std::string Field(const std::array<uint8_t, kTagBlockBytes>& block, size_t at, size_t width) {
  return {reinterpret_cast<const char*>(block.data()) + at, width};
}

TEST(TagFromTitle, TenAsciiCharactersFillTheTitleAndLeaveBlankPieces) {
  const TID3 tag = TagFromTitle("0123456789");
  // A piece is padded to 29 bytes, here 10 digits and 19 blanks; TagBlock fills its 30-byte field
  // with one blank more, hence the 20 below.
  EXPECT_EQ(tag.Title, "0123456789" + std::string(19, ' '));
  EXPECT_EQ(tag.Artist, std::string(29, ' '));
  EXPECT_EQ(tag.Album, std::string(29, ' '));
  EXPECT_TRUE(tag.Comment.empty() && tag.Year.empty() && tag.ID.empty());
  EXPECT_EQ(tag.Genre, 0);
  const auto block = TagBlock(tag);
  EXPECT_EQ(Field(block, 131, 30), "0123456789" + std::string(20, ' '));
  EXPECT_EQ(Field(block, 161, 30), std::string(30, ' '));
}

TEST(TagFromTitle, PiecesNeverSplitADoubleByteCharacter) {
  // 28 ASCII bytes, then a Shift-JIS character (テ = 83 65) as bytes 29 and 30.
  const std::string title = std::string(28, 'a') + "\x83\x65" + "\x83\x58\x83\x67";
  const TID3 tag = TagFromTitle(title);
  // Byte 29 is the lead byte 83, so a cut after it would halve the character; the piece runs to 30
  // bytes instead.
  EXPECT_EQ(tag.Title, std::string(28, 'a') + "\x83\x65");
  // The next piece starts with the characters after it, whole.
  EXPECT_EQ(tag.Artist.substr(0, 4), "\x83\x58\x83\x67");
  EXPECT_EQ(tag.Artist.size(), 29u);
  // A title of double-byte characters only: every piece ends on a character.
  const TID3 wide = TagFromTitle(std::string(40, '\x82').replace(1, 1, "\xa0"));
  // Title takes 14 characters in 28 bytes and a 15th up to byte 30; the 10 bytes left go to
  // Artist, padded to 29.
  for (const std::string* piece : {&wide.Title, &wide.Artist, &wide.Album}) {
    EXPECT_TRUE(piece->size() == 29 || piece->size() == 30) << piece->size();
  }
}

TEST(TagBlock, FieldsSitAtTheirOffsetsCutAtTheirWidths) {
  TID3 tag;
  tag.ID = std::string(200, 'i');
  tag.Title = std::string(31, 't');
  tag.Artist = "artist";
  tag.Album = "album";
  tag.Year = "19871";
  tag.Comment = std::string(40, 'c');
  tag.Genre = 36;
  const auto block = TagBlock(tag);
  EXPECT_EQ(Field(block, 0, 128), std::string(128, 'i'));
  EXPECT_EQ(Field(block, 128, 3), "TAG");
  EXPECT_EQ(Field(block, 131, 30), std::string(30, 't'));
  EXPECT_EQ(Field(block, 161, 30), "artist" + std::string(24, ' '));
  EXPECT_EQ(Field(block, 191, 30), "album" + std::string(25, ' '));
  EXPECT_EQ(Field(block, 221, 4), "1987");
  EXPECT_EQ(Field(block, 225, 30), std::string(30, 'c'));
  EXPECT_EQ(block[255], 36);
  // Empty fields stay blank.
  const auto blank = TagBlock(TID3{});
  EXPECT_EQ(Field(blank, 0, 128), std::string(128, ' '));
}

TEST(TagIdText, NamesDecoderAndEncoderBetweenNulBytes) {
  const std::string id = TagIdText("3.100");
  // The length 48 is passed because the text starts with NUL bytes: without it the expected string
  // would be empty.
  EXPECT_EQ(id, std::string("\0\0MDXDecodeID:Hibiki 2.60\0MP3EncodeID:LAME3.100\0", 48));
  EXPECT_EQ(TagComment("3.100"), "dec:Hibiki2.60 enc:LAME3.100");
  EXPECT_STREQ(GenreNames()[36], "Game");
  EXPECT_STREQ(GenreNames()[147], "Synthpop");
}

TEST(TextTags, TheWholeTitleUntilTheFieldsAreEdited) {
  const std::string title = "\x83\x65\x83\x58\x83\x67" + std::string(40, 'x');  // テスト + 40 x
  const TID3 fresh = NewEntryTag(title, "1990", 36, "3.100");
  // At 46 bytes the title is longer than a 30-byte field, so the whole of it has to come from the
  // title argument.
  TAudioTags tags = TextTags(title, fresh, 3);
  EXPECT_EQ(tags.Title, "テスト" + std::string(40, 'x'));
  EXPECT_TRUE(tags.Artist.empty());
  EXPECT_EQ(tags.Comment, "dec:Hibiki2.60 enc:LAME3.100");
  EXPECT_EQ(tags.Year, "1990");
  EXPECT_EQ(tags.Genre, "Game");
  EXPECT_EQ(tags.Track, "3");
  TID3 edited = fresh;
  edited.Title = "\x83\x65";
  edited.Artist = "someone ";
  // Edited fields win over the title argument; the artist loses its trailing blank, and track 0
  // gives no track text.
  tags = TextTags(title, edited, 0);
  EXPECT_EQ(tags.Title, "テ");
  EXPECT_EQ(tags.Artist, "someone");
  EXPECT_TRUE(tags.Track.empty());
}

}  // namespace
}  // namespace hibiki
