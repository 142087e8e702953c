// SPDX-License-Identifier: GPL-3.0-or-later
// Reading SPC headers and ID666 tags, and the titles made from them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "drivers/spc/SpcHeader.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Feeds ReadSpcHeader dumps built in memory or loaded from the test song folder, and compares its
// result code and the TSPCInfo it fills with expected values. The expected codes are 0 for an
// accepted header, 1 for a known header whose marks or minor version do not fit, 3 for an unknown
// header and 4 for too few bytes. SpcTitleText then turns a code and a record into the title.
// In-memory images start as zeros, so a field that a test does not write is empty, and changing an
// offset here means changing it in the expectations too.
std::vector<uint8_t> Image(const char* id, uint8_t b21, uint8_t b22, uint8_t b23, uint8_t b24,
                           size_t size = kSpcFileSize) {
  std::vector<uint8_t> img(size, 0);
  // The id may fill only the 33 bytes before the marks at 0x21, and its closing zero is not
  // copied. A shorter id, such as the 15 characters of "NOT AN SPC FILE", leaves zeros up to the
  // marks.
  std::memcpy(img.data(), id, std::min<size_t>(33, std::strlen(id)));
  img[0x21] = b21;
  img[0x22] = b22;
  img[0x23] = b23;
  img[0x24] = b24;
  return img;
}

// Copies the characters without a closing zero and without a bounds check, so the text must fit
// between the offset and the end of the image. A field ends through the zeros already there, and a
// text that is too long runs into the next field.
void Put(std::vector<uint8_t>& img, size_t at, const char* text) {
  std::memcpy(img.data() + at, text, std::strlen(text));
}

// The tag flag and minor version are expected for failing codes as well: "v0.20 wrong minor" gives
// code 1 but still reports minor version 11.
struct HeaderCase {
  const char* name;
  std::vector<uint8_t> image;
  int result;
  bool hasTag;
  uint8_t minor;
};

TEST(SpcHeader, ResultCodesForEachHeaderForm) {
  const char* v30 = "SNES-SPC700 Sound File Data v0.30";
  const char* v20 = "SNES-SPC700 Sound File Data v0.20";
  const char* v10 = "SNES-SPC700 Sound File Data v0.10";
  // The blank at the end brings this id to 33 characters like the others, so the byte before the
  // marks is a blank and not a zero.
  const char* plain = "SNES-SPC700 Sound File Data 0.10 ";
  auto v30zeroAt32 = Image(v30, 26, 26, 26, 30);
  v30zeroAt32[32] = 0;  // "v0.3" + zero reads as "v0.3 ": not a known header
  // The size counts before the content: a valid v0.30 header that is one byte short gives 4. Byte
  // 0x23 tells whether a tag follows, with 26 for yes and 27 for no, while the plain 0.10 form
  // wants zeros there and has a tag regardless.
  const HeaderCase cases[] = {
      {"one byte short", Image(v30, 26, 26, 26, 30, kSpcFileSize - 1), 4, false, 0},
      {"v0.30 with tag", Image(v30, 26, 26, 26, 30), 0, true, 30},
      {"v0.30 without tag", Image(v30, 26, 26, 27, 30), 0, false, 30},
      {"v0.30 bad marks", Image(v30, 26, 0, 26, 30), 1, false, 0},
      {"v0.20 without tag", Image(v20, 26, 26, 27, 10), 0, false, 10},
      {"v0.20 wrong minor", Image(v20, 26, 26, 27, 11), 1, false, 11},
      {"v0.20 with tag", Image(v20, 26, 26, 26, 10), 1, true, 0},
      {"v0.10", Image(v10, 26, 26, 0, 10), 0, false, 10},
      {"v0.10 wrong minor", Image(v10, 26, 26, 0, 9), 1, false, 9},
      {"0.10 plain", Image(plain, 0, 0, 0, 0), 0, true, 0},
      {"0.10 plain with marks", Image(plain, 26, 26, 0, 0), 1, false, 0},
      {"unknown header", Image("NOT AN SPC FILE", 26, 26, 26, 30), 3, false, 0},
      {"v0.30 zero at 32", v30zeroAt32, 3, false, 0},
  };
  for (const auto& c : cases) {
    TSPCInfo info;
    // A leftover title shows whether the record is cleared on every path, failing codes included.
    // The tests below rely on that when they read several images into one record.
    info.Tag.SongTitle = "stale";
    EXPECT_EQ(ReadSpcHeader(c.image, info), c.result) << c.name;
    EXPECT_EQ(info.HasTag, c.hasTag) << c.name;
    EXPECT_EQ(info.MinorVersion, c.minor) << c.name;
    EXPECT_NE(info.Tag.SongTitle, "stale") << c.name;
  }
}

TEST(SpcHeader, TextAndNumericTagLayouts) {
  auto text = Image("SNES-SPC700 Sound File Data v0.30", 26, 26, 26, 30);
  Put(text, 0x2E, "Song");
  Put(text, 0x4E, "Game");
  Put(text, 0x6E, "DumperNameIs16ch");  // no zero: the field ends at 16 bytes
  Put(text, 0x7E, "Comment");
  Put(text, 0xA9, "120");
  Put(text, 0xAC, "10000");
  Put(text, 0xB1, "Artist");
  // The channel disables are a raw byte even in a text tag, but the emulator after them is a digit
  // character, so 0x05 reads as 5 and '2' as 2.
  text[0xD1] = 0x05;
  text[0xD2] = '2';
  TSPCInfo info;
  ASSERT_EQ(ReadSpcHeader(text, info), 0);
  EXPECT_TRUE(info.TextTag);
  EXPECT_EQ(info.Tag.SongTitle, "Song");
  EXPECT_EQ(info.Tag.DumperName, "DumperNameIs16ch");
  EXPECT_EQ(info.Tag.SongSeconds, 120u);
  EXPECT_EQ(info.Tag.FadeMs, 10000u);
  EXPECT_EQ(info.Tag.ArtistName, "Artist");
  EXPECT_EQ(info.Tag.ChannelDisables, 5);
  EXPECT_EQ(info.Tag.Emulator, 2);

  // Dumpers pad the length fields with zero bytes: the digits up to the first
  // other byte are the number; a field without a leading digit is absent.
  struct LengthCase {
    const char* seconds;  // 3 bytes at 0xA9
    const char* fade;     // 5 bytes at 0xAC
    uint32_t songSeconds, fadeMs;
  } lengths[] = {
      {"12\0", "7830\0", 12, 7830},   {"5\0\0", "0\0\0\0\0", 5, 0}, {" 90", "  500", 90, 500},
      {"\0\0\0", "\0\0\0\0\0", 0, 0}, {"1x2", "12a45", 1, 12},      {"x12", "-1000", 0, 0},
  };
  // Blanks before the digits are skipped, so " 90" gives 90, but a minus sign is no digit and
  // "-1000" gives 0. In "5\0\0" the expected 5 also shows that the field is still read as text,
  // since the character's byte value would give 53.
  for (const auto& c : lengths) {
    // Fixed sizes are copied because the zeros inside the fields matter; Put would stop at the
    // first one and leave digits of the previous case behind.
    std::memcpy(text.data() + 0xA9, c.seconds, 3);
    std::memcpy(text.data() + 0xAC, c.fade, 5);
    ASSERT_EQ(ReadSpcHeader(text, info), 0);
    EXPECT_EQ(info.Tag.SongSeconds, c.songSeconds) << c.seconds;
    EXPECT_EQ(info.Tag.FadeMs, c.fadeMs) << c.fade;
  }

  auto numeric = Image("SNES-SPC700 Sound File Data v0.30", 26, 26, 26, 30);
  numeric[0xA9] = 120;
  numeric[0xAC] = 0x10;  // 10000 = 0x2710
  numeric[0xAD] = 0x27;
  // The numeric fade takes four bytes from 0xAC where the text form takes five, so the artist and
  // the two bytes after it sit one byte earlier than in the text layout.
  Put(numeric, 0xB0, "Artist");
  numeric[0xD0] = 0x80;
  numeric[0xD1] = 1;  // not a digit character: 0
  ASSERT_EQ(ReadSpcHeader(numeric, info), 0);
  EXPECT_FALSE(info.TextTag);
  EXPECT_EQ(info.Tag.SongSeconds, 120u);
  EXPECT_EQ(info.Tag.FadeMs, 10000u);
  EXPECT_EQ(info.Tag.ArtistName, "Artist");
  EXPECT_EQ(info.Tag.ChannelDisables, 0x80);
  EXPECT_EQ(info.Tag.Emulator, 0);
}

TEST(SpcHeader, TitleTexts) {
  TSPCInfo info;
  EXPECT_EQ(SpcTitleText(1, info), "SPCError:InvalidHeader");
  EXPECT_EQ(SpcTitleText(3, info), "");  // not an SPC file at all
  // The figure is the size a dump must have, not the size of the file at hand; a record that was
  // never filled gives the same text.
  EXPECT_EQ(SpcTitleText(4, info), "SPCError:InvalidFileSize (66048byte under)");
  EXPECT_EQ(SpcTitleText(0, info), "");  // no tag
  info.HasTag = true;
  EXPECT_EQ(SpcTitleText(0, info), "");  // empty tag
  info.Tag.GameTitle = "Game";
  info.Tag.Comments = "C";
  // An empty part keeps its bar, so the other parts stay in place. Only when all of them are empty
  // does the title become an empty text instead of bare bars.
  EXPECT_EQ(SpcTitleText(0, info), "|Game||C");  // the name goes first
  info.Tag.SongTitle = "Song";
  EXPECT_EQ(SpcTitleText(0, info), "Song|Game||C");
}

// The tag fragments of the test songs: as files they are too short; padded to a
// whole dump they show each tag layout.
TEST(SpcHeader, TagFragments) {
  const fs::path dir = fs::path(HIBIKI_TESTSONGS_DIR) / "spc" / "tag-fragments";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no test songs";
  // A file that cannot be opened gives an empty vector, which fails later at the check for code 0,
  // after padding.
  auto load = [&](const char* name) {
    std::ifstream f(dir / name, std::ios::binary);
    std::vector<uint8_t> v{std::istreambuf_iterator<char>(f), {}};
    return v;
  };
  TSPCInfo info;
  auto text = load("text.spc");
  EXPECT_EQ(ReadSpcHeader(text, info), 4);
  // Padding only appends zeros, so the header and tag bytes stay as they are in the file and only
  // the size check changes its outcome.
  text.resize(kSpcFileSize, 0);
  ASSERT_EQ(ReadSpcHeader(text, info), 0);
  EXPECT_TRUE(info.TextTag);
  EXPECT_EQ(info.Tag.SongTitle, "Axelay");
  EXPECT_EQ(info.Tag.GameTitle, "Axelay!");
  EXPECT_EQ(info.Tag.DumperName, "Datschge");
  EXPECT_EQ(info.Tag.Comments, "banAna");
  EXPECT_EQ(info.Tag.SongSeconds, 99u);  // "99" + zero byte
  EXPECT_EQ(info.Tag.FadeMs, 12345u);
  EXPECT_EQ(info.Tag.ArtistName, "Taro Kudou, M. C. Ada");

  auto binary = load("binary-nodate.spc");
  binary.resize(kSpcFileSize, 0);
  ASSERT_EQ(ReadSpcHeader(binary, info), 0);
  EXPECT_FALSE(info.TextTag);
  // This title fills all 32 bytes from 0x4E to 0x6D and is cut there, because the dumper field
  // starts at 0x6E.
  EXPECT_EQ(info.Tag.GameTitle, "Conveni Wars: Barcode Battler Se");
  EXPECT_EQ(info.Tag.ArtistName, "Sakata SAS Sound Team");

  auto noTag = load("containsNoTagSetToTrue.spc");
  noTag.resize(kSpcFileSize, 0);
  ASSERT_EQ(ReadSpcHeader(noTag, info), 0);
  // Code 0 does not promise a tag, so the flag has to be checked before the tag fields are used.
  EXPECT_FALSE(info.HasTag);
  EXPECT_EQ(SpcTitleText(0, info), "");
}

// Lengths and names of real dumps, whose text tags pad their fields with zero
// bytes and fill the 16-byte dumper field to its end.
TEST(SpcHeader, RealDumps) {
  const fs::path dir = fs::path(HIBIKI_TESTSONGS_DIR) / "spc";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no test songs";
  struct Case {
    const char* file;
    uint32_t songSeconds, fadeMs;
    const char* dumper;
  } cases[] = {
      {"bar.spc", 63, 7830, "Asuka Rangray"},
      {"xid6.spc", 126, 7000, "004040"},
      {"demo.spc", 8, 10000, ""},
      {"tag-fragments/latin1.spc", 3, 0,
       "\xC5\xC4\xD6 \xE5\xE4\xF6 \xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1"},
  };
  for (const Case& c : cases) {
    std::ifstream f(dir / c.file, std::ios::binary);
    std::vector<uint8_t> image{std::istreambuf_iterator<char>(f), {}};
    // Taking the larger size pads the short fragment but never cuts a dump that carries data after
    // the fixed part.
    image.resize(std::max(image.size(), kSpcFileSize), 0);
    TSPCInfo info;
    ASSERT_EQ(ReadSpcHeader(image, info), 0) << c.file;
    ASSERT_TRUE(info.HasTag && info.TextTag) << c.file;
    EXPECT_EQ(info.Tag.SongSeconds, c.songSeconds) << c.file;
    EXPECT_EQ(info.Tag.FadeMs, c.fadeMs) << c.file;
    // The names are compared byte for byte as stored, with no change of encoding. The one in
    // latin1.spc takes 3 + 1 + 3 + 1 + 8 = 16 bytes, the whole field.
    EXPECT_EQ(info.Tag.DumperName, c.dumper) << c.file;
  }
}

}  // namespace
}  // namespace hibiki
