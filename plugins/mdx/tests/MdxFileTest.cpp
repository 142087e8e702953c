// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "LzxPacker.h"
#include "SongBuilder.h"
#include "lzx/Lzx.h"
#include "mdx/MdxFile.h"
#include "mdx/PdxBank.h"

namespace hibiki::mdx {
namespace {

using test::BuildMdx;
using test::SongLayout;

// Checks the song and bank parsers against files built in memory. Songs come from a SongLayout
// turned into bytes by BuildMdx; banks come from BuildPdx or are written by hand. The tests then
// damage, truncate or pack those bytes and compare what the parsers report. Several of them patch
// fixed byte positions, so they depend on the exact layout the builders produce.
TEST(MdxFile, ReadsTitlePdxNameTracksAndVoices) {
  SongLayout s;
  s.title = "\x83\x65\x83\x58\x83\x67 song";  // CP932 bytes stay as they are
  s.pdx = "drums.pdx";
  s.voices = {test::SineVoice(3), test::SineVoice(7, 0x10), test::SineVoice(3, 0x20)};
  MdxFile f;
  std::string error;
  ASSERT_TRUE(f.Parse(BuildMdx(s), &error)) << error;
  EXPECT_EQ(f.Title(), s.title);
  EXPECT_EQ(f.PdxName(), "drums.pdx");
  EXPECT_EQ(f.TrackCount(), 9);
  ASSERT_NE(f.FindVoice(7), nullptr);
  EXPECT_EQ(f.FindVoice(7)->Op(1, 0), 0x10);
  ASSERT_NE(f.FindVoice(3), nullptr);
  EXPECT_EQ(f.FindVoice(3)->Op(1, 0), 0x20) << "a later record with the same number wins";
  EXPECT_EQ(f.FindVoice(4), nullptr);
}

TEST(MdxFile, DetectsSixteenTracks) {
  SongLayout s;
  s.tracks = 16;
  // Only one track gets data although sixteen are declared, so the count has to come from the
  // file's table.
  s.data = {{0xE8, 0xF1, 0x00}};
  MdxFile f;
  std::string error;
  ASSERT_TRUE(f.Parse(BuildMdx(s), &error));
  EXPECT_EQ(f.TrackCount(), 16);
  EXPECT_TRUE(f.UsesPcm8());
}

TEST(MdxFile, RefusesOrWarnsOnDamagedFiles) {
  SongLayout s;
  const auto good = BuildMdx(s);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
  };
  // The default song starts with 4 title bytes, 3 terminator bytes and 1 zero for the empty PDX
  // name, so its offset table begins at byte 8. Four bytes keep the title alone.
  std::vector<uint8_t> noTerm(good.begin(), good.begin() + 4);
  std::vector<uint8_t> noName = {'a', 0x0D, 0x0A, 0x1A, 'b'};
  // Six table bytes hold the voice offset and two track offsets, too few for the tracks declared.
  std::vector<uint8_t> shortTable(good.begin(), good.begin() + 4 + 3 + 1 + 6);
  auto badOffsets = good;
  // Only the high byte changes, which makes the offset at least 0xFF00 (65280), far beyond this
  // small file.
  badOffsets[4 + 3 + 1 + 2] = 0xFF;  // track 0 far past the end
  badOffsets[4 + 3 + 1 + 0] = 0xFF;  // voice table too
  const Case cases[] = {{"empty", {}, false},
                        {"no terminator", noTerm, false},
                        {"unterminated name", noName, false},
                        {"short table", shortTable, false},
                        {"offsets past end", badOffsets, true}};
  for (const auto& c : cases) {
    MdxFile f;
    std::string error;
    EXPECT_EQ(f.Parse(c.bytes, &error), c.ok) << c.name;
    if (c.ok) {
      // Bad offsets alone do not refuse the file: the track has no start and a warning tells why.
      EXPECT_FALSE(f.TrackStart(0).has_value()) << c.name;
      EXPECT_FALSE(f.Warnings().empty()) << c.name;
    } else {
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
}

TEST(PdxBank, ReadsEntriesAndClipsBadOnes) {
  auto bytes = test::BuildPdx(3, 10);
  // entry 5 points past the end, entry 6 runs past the end
  auto put = [&](size_t at, uint32_t v) {
    // Most significant byte first, the order in which PdxBank reads its table.
    for (int i = 0; i < 4; ++i)
      bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  put(5 * 8, 100000);
  put(5 * 8 + 4, 4);
  // The entry starts 4 bytes before the end and claims 100, so the loader clips it to 4.
  put(6 * 8, static_cast<uint32_t>(bytes.size() - 4));
  put(6 * 8 + 4, 100);
  PdxBank pdx;
  ASSERT_TRUE(pdx.Load(bytes));
  EXPECT_EQ(pdx.EntryCount(), 96);
  EXPECT_EQ(pdx.Sample(1).size(), 10u);
  EXPECT_EQ(pdx.Sample(1)[0], 0x18);
  EXPECT_TRUE(pdx.Sample(5).empty());
  EXPECT_EQ(pdx.Sample(6).size(), 4u);
  EXPECT_TRUE(pdx.Sample(-1).empty());
  EXPECT_TRUE(pdx.Sample(96).empty());
  // Three bytes cannot hold even one 8-byte table entry.
  EXPECT_FALSE(pdx.Load({1, 2, 3}));
}

TEST(PdxBank, ExtendedBanksHoldMultiplesOf96) {
  std::vector<uint8_t> bytes(192 * 8, 0);
  // Data starts at 1536, or 0x0600, so two bytes are enough for the offset, and 1536 / 8 gives the
  // 192 entries expected. Entries 0 and 100 share the same four data bytes, and entry 100 lies in
  // the second bank.
  const uint32_t off = 192 * 8;
  for (int n : {0, 100}) {
    const size_t at = static_cast<size_t>(n) * 8;
    bytes[at + 2] = static_cast<uint8_t>(off >> 8);
    bytes[at + 3] = static_cast<uint8_t>(off);
    bytes[at + 7] = 4;
  }
  bytes.insert(bytes.end(), {1, 2, 3, 4});
  PdxBank pdx;
  ASSERT_TRUE(pdx.Load(bytes));
  EXPECT_EQ(pdx.EntryCount(), 192);
  EXPECT_EQ(pdx.BankCount(), 2);
  EXPECT_EQ(pdx.Sample(100).size(), 4u);
}

}  // namespace
}  // namespace hibiki::mdx

namespace hibiki::mdx {
namespace {

// Packed songs and banks read as their unpacked forms; a damaged packed body is
// refused with the decoder's reason.
TEST(MdxFileLzx, PackedBodiesAndBanksUnpack) {
  SongLayout s;
  s.title = "packed";
  s.pdx = "kit";
  s.data = {{0xFD, 1, 0xA0, 47, 0xF1, 0x00}};
  s.voices = {test::SineVoice(1, 0x10)};
  const auto plain = BuildMdx(s);
  // Header up to and including the PDX name's zero, then the packed body.
  size_t bodyAt = 0;
  while (!(plain[bodyAt] == 0x1A && plain[bodyAt - 1] == 0x0A)) ++bodyAt;
  while (plain[bodyAt] != 0) ++bodyAt;
  // Steps over the zero itself, so that the plain header keeps it and the packed block starts at
  // the body.
  ++bodyAt;
  std::vector<uint8_t> packed(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(bodyAt));
  const auto block = lzx::testing::Pack(
      std::vector<uint8_t>(plain.begin() + static_cast<std::ptrdiff_t>(bodyAt), plain.end()));
  packed.insert(packed.end(), block.begin(), block.end());

  // a reads the plain song, b a plain header with a packed body, and c a song packed as a whole.
  MdxFile a, b, c;
  std::string error;
  ASSERT_TRUE(a.Parse(plain, &error)) << error;
  ASSERT_TRUE(b.Parse(packed, &error)) << error;
  ASSERT_TRUE(c.Parse(lzx::testing::Pack(plain), &error)) << error;
  for (const MdxFile* f : {&b, &c}) {
    EXPECT_EQ(f->Title(), "packed");
    EXPECT_EQ(f->PdxName(), "kit");
    // Equal starts show that track offsets refer to the unpacked body, whichever way it was
    // packed.
    EXPECT_EQ(f->TrackStart(0), a.TrackStart(0));
    ASSERT_NE(f->FindVoice(1), nullptr);
    EXPECT_EQ(f->FindVoice(1)->Op(1, 0), 0x10);
  }

  // The last two bytes are cut off, so the decoder runs out of input. b already holds a good song
  // here, and its second Parse must still fail.
  auto damaged = packed;
  damaged.resize(damaged.size() - 2);
  EXPECT_FALSE(b.Parse(damaged, &error));
  EXPECT_EQ(error, lzx::ResultText(lzx::LzxResult::PastInput));

  const auto bank = test::BuildPdx(96, 64);
  PdxBank plainBank, packedBank;
  ASSERT_TRUE(plainBank.Load(bank));
  ASSERT_TRUE(packedBank.Load(lzx::testing::Pack(bank)));
  EXPECT_EQ(packedBank.UsedSamples(), plainBank.UsedSamples());
  EXPECT_TRUE(std::ranges::equal(packedBank.Sample(5), plainBank.Sample(5)));
}

}  // namespace
}  // namespace hibiki::mdx
