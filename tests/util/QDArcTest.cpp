// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "TempDataFolder.h"
#include "qda/QdaWriter.h"
#include "util/QDArc.h"

namespace hibiki {
namespace {

using Bytes = std::vector<uint8_t>;

// No terminating zero is added, so Text("hello") is exactly five bytes; the size checks on stored
// entries below rely on that count.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Content that byte-pair coding shrinks: repeated phrases with noise between them.
Bytes Picture(size_t size, uint32_t seed) {
  // The standard fixes the output of mt19937 for a given seed, so the content is the same on each
  // run and a failure can be repeated.
  std::mt19937 rng(seed);
  Bytes b;
  const std::string phrase = "BM\x36\x00 pixel row ";
  while (b.size() < size) {
    if (rng() % 4 == 0)
      b.push_back(static_cast<uint8_t>(rng()));
    else
      b.insert(b.end(), phrase.begin(), phrase.end());
  }
  // The last append may run past the wanted size; the cut makes the length exact.
  b.resize(size);
  return b;
}

// Overwrites four bytes in place, lowest byte first: 0x12345678 becomes 78 56 34 12. The vector
// does not grow, so at + 4 must not exceed its size.
void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The order matters to the tests: the damage cases patch the first directory entry and read
// PickBtn.bmp, cut the end and read random.bin, and FromFile takes Hibiki.cur by index 1. The
// empty entry covers content of length 0.
std::vector<qda::Entry> SampleEntries() {
  return {{"PickBtn.bmp", Picture(20000, 1)},
          {"Hibiki.cur", Picture(326, 2)},
          {"empty.bin", {}},
          {"random.bin", Picture(5000, 3)}};
}

TEST(QdaExpand, DocumentedBlock) {
  // Table: 0x00 announces one entry, code 0 = (0x61, 0x62). 0xFF skips 128 codes, 1 to 128, and
  // the one entry after it makes code 129 (0x81) a literal, which has no second byte. 0xFD skips
  // 130 to 255 and ends the table. Then come the coded length 3, lowest byte first, and the data
  // 00 63 00.
  const Bytes coded = {0x00, 0x61, 0x62, 0xFF, 0x81, 0xFD, 0x03,
                       0x00, 0x00, 0x00, 0x00, 0x63, 0x00};
  // Code 0 opens to 61 62, 0x63 stands for itself, and code 0 opens again: three coded bytes give
  // five.
  EXPECT_EQ(ExpandBytePairs(coded.data(), coded.size(), 5), Bytes({0x61, 0x62, 0x63, 0x61, 0x62}));
  // Content size larger than the expansion: the rest stays 0.
  EXPECT_EQ(ExpandBytePairs(coded.data(), coded.size(), 7),
            Bytes({0x61, 0x62, 0x63, 0x61, 0x62, 0, 0}));
}

TEST(QdaExpand, SkipCountOf128IsFollowedByOneEntry) {
  // 0x80: code 0 literal, then one entry: code 1 = ('x', 'y'). 0xFE skips codes 2..128,
  // then one entry: code 129 literal. 0xFD skips the remaining 126 codes.
  const Bytes coded = {0x80, 0x78, 0x79, 0xFE, 0x81, 0xFD, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00};
  // The coded length is 2: code 1 opens to 78 79 and the literal code 0 gives 00, so three bytes
  // come out.
  EXPECT_EQ(ExpandBytePairs(coded.data(), coded.size(), 3), Bytes({0x78, 0x79, 0x00}));
}

TEST(QdaExpand, DamagedCodedDataRaises) {
  const std::vector<Bytes> damaged = {
      {0x00},                                                  // table ends early
      {0x00, 0x61},                                            // pair entry cut
      {0xFF, 0xFF},                                            // no coded length
      {0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00, 0x41},              // length past the data
      {0xFF, 0xFF, 0xFF},                                      // table past code 255
      {0x7F, 0x00},                                            // 128 entries, data missing
      {0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x41, 0x42, 0x43},  // more than the content size
  };
  for (const Bytes& d : damaged) {
    // The blocks carry no labels, so the bytes themselves are printed to tell which one failed.
    EXPECT_THROW(ExpandBytePairs(d.data(), d.size(), 2), EQDAError) << ::testing::PrintToString(d);
  }
  // A code defined through itself again (0 = (1, x), 1 = (0, x)) overflows the stack.
  const Bytes loop = {0x01, 0x01, 0x41, 0x00, 0x41, 0xFF, 0x82, 0xFC, 0x01, 0x00, 0x00, 0x00, 0x00};
  // Opening code 0 leads to code 1 and back to code 0, leaving a 0x41 waiting each time without
  // putting out a byte. The content size of 1000 is therefore never reached and cannot be what
  // ends the loop.
  EXPECT_THROW(ExpandBytePairs(loop.data(), loop.size(), 1000), EQDAError);
  // Exponential expansion stops at the content size.
  Bytes bomb;
  bomb.push_back(0x7F);  // 128 entries: code i = (i+1, i+1), code 127 = (128, 128)
  // Each code doubles the next one: code 127 is two bytes of 0x80, code 126 is four, and code 0 is
  // 2^128.
  for (int i = 0; i < 128; ++i) {
    bomb.push_back(static_cast<uint8_t>(i + 1));
    bomb.push_back(static_cast<uint8_t>(i + 1));
  }
  bomb.push_back(0xFF);  // 128..255 literal
  // Coded length 1 and the single byte 0x00, which opens code 0.
  const Bytes tail = {0x01, 0x00, 0x00, 0x00, 0x00};
  bomb.insert(bomb.end(), tail.begin(), tail.end());
  // One coded byte asks for far more than the 1 << 20 bytes allowed, so the limit has to act while
  // expanding, not afterwards.
  EXPECT_THROW(ExpandBytePairs(bomb.data(), bomb.size(), 1 << 20), EQDAError);
}

TEST(QdaArchive, BothMethodsRoundTrip) {
  for (qda::Method method : {qda::Method::Stored, qda::Method::BytePair}) {
    const auto entries = SampleEntries();
    const Bytes archive = qda::BuildArchive(entries, method);
    for (const qda::Entry& e : entries)
      EXPECT_EQ(ReadStreamFromQDA(archive.data(), archive.size(), e.id), e.content) << e.id;
    // The string is built from iterators, so zero bytes in the archive are kept. The stream
    // overload must give the same content as the one reading from memory.
    std::istringstream stream(std::string(archive.begin(), archive.end()));
    EXPECT_EQ(ReadStreamFromQDA(stream, "PickBtn.bmp"), entries[0].content);
  }
}

TEST(QdaArchive, BytePairCodingShrinksRepetitiveContent) {
  const Bytes content = Picture(50000, 9);
  const Bytes coded = qda::CompressBytePairs(content);
  EXPECT_LT(coded.size(), content.size() / 2);
  EXPECT_EQ(ExpandBytePairs(coded.data(), coded.size(), static_cast<uint32_t>(content.size())),
            content);
  // Every byte value and no repetition: nothing to pair, still exact.
  Bytes all;
  // 7 shares no factor with 256, so each round of c meets every byte value once. No value is left
  // unused that could serve as the code of a pair.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<uint8_t>(c * 7 + r));
  const Bytes codedAll = qda::CompressBytePairs(all);
  EXPECT_EQ(ExpandBytePairs(codedAll.data(), codedAll.size(), static_cast<uint32_t>(all.size())),
            all);
  // A long run nests pairs deeply.
  const Bytes run(100000, 0x55);
  const Bytes codedRun = qda::CompressBytePairs(run, 100000);
  EXPECT_EQ(ExpandBytePairs(codedRun.data(), codedRun.size(), 100000), run);
}

TEST(QdaArchive, StoredMethodReturnsTheBytesUnchanged) {
  Bytes archive = qda::BuildArchive({{"a", Text("hello")}}, qda::Method::Stored);
  PutU32(archive, 0, 0x12345678);  // any method other than 1 is stored
  EXPECT_EQ(ReadStreamFromQDA(archive.data(), archive.size(), "a"), Text("hello"));
}

TEST(QdaArchive, LookupIgnoresCaseAndTakesTheFirst) {
  const Bytes archive = qda::BuildArchive(
      {{"PickBtn.BMP", Text("first")}, {"pickbtn.bmp", Text("second")}}, qda::Method::BytePair);
  // The ID is asked for in a third spelling that equals neither stored one, so the match has to
  // ignore case and the directory order decides.
  EXPECT_EQ(ReadStreamFromQDA(archive.data(), archive.size(), "PICKBTN.bmp"), Text("first"));
  try {
    ReadStreamFromQDA(archive.data(), archive.size(), "Missing.bmp");
    // Reached only if the lookup returned instead of raising.
    FAIL();
  } catch (const EQDAError& e) {
    EXPECT_STREQ(e.what(),
                 "アーカイブ内には指定されたID 'Missing.bmp' を持つデータが見つかりません");
  }
}

TEST(QdaArchive, WrongMagic) {
  Bytes archive = qda::BuildArchive({{"a", Text("x")}}, qda::Method::Stored);
  // Byte 7 belongs to the magic, between the method at offset 0 and the entry count at offset 8.
  archive[7] = '1';
  try {
    ReadStreamFromQDA(archive.data(), archive.size(), "a");
    FAIL();
  } catch (const EQDAError& e) {
    EXPECT_STREQ(e.what(), "Quadruple D Archiveの扱えるデータではありません");
  }
}

TEST(QdaArchive, DamagedArchivesRaise) {
  const Bytes good = qda::BuildArchive(SampleEntries(), qda::Method::BytePair);
  // The directory starts at 256 with 268 bytes per entry. Within an entry the data offset is at
  // +0, the stored size at +4 and the content size at +8.
  const size_t dir0 = 256;
  // Each case damages the archive for the entry it reads (the first or the last).
  struct Case {
    const char* what;
    Bytes bytes;
    const char* id;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "PickBtn.bmp"});
  cases.push_back({"header cut", Bytes(good.begin(), good.begin() + 100), "PickBtn.bmp"});
  // The cut falls 10 bytes into the second entry, so the directory ends before random.bin, the
  // fourth.
  cases.push_back(
      {"directory cut", Bytes(good.begin(), good.begin() + 256 + 268 + 10), "random.bin"});
  Bytes hugeCount = good;
  // The wanted entry is intact and comes first, yet the read must fail: finding a match does not
  // excuse an impossible count.
  PutU32(hugeCount, 8, 0xFFFFFFFF);
  cases.push_back({"entry count past the end", hugeCount, "PickBtn.bmp"});
  Bytes offset = good;
  // Added in 32 bits, this offset plus a size could wrap round to a small number: 0xFFFFFFF0 +
  // 0x20 is 0x10. A bounds check must not be fooled by that.
  PutU32(offset, dir0, 0xFFFFFFF0);
  cases.push_back({"data offset past the end", offset, "PickBtn.bmp"});
  Bytes stored = good;
  PutU32(stored, dir0 + 4, 0x7FFFFFFF);
  cases.push_back({"stored size past the end", stored, "PickBtn.bmp"});
  Bytes content = good;
  PutU32(content, dir0 + 8, 10);
  cases.push_back({"coded data overruns the content size", content, "PickBtn.bmp"});
  Bytes bigContent = good;
  // ExpandBytePairs fills a content size above the expansion with zeros, so a size like this has
  // to be refused for itself. It must raise EQDAError; a failed allocation would not satisfy the
  // test.
  PutU32(bigContent, dir0 + 8, 0xFFFFFFFF);
  cases.push_back({"absurd content size", bigContent, "PickBtn.bmp"});
  cases.push_back({"last entry cut", Bytes(good.begin(), good.end() - 1), "random.bin"});
  Bytes zeroOffset = good;
  PutU32(zeroOffset, dir0, 0);
  cases.push_back({"zero data offset", zeroOffset, "PickBtn.bmp"});
  for (const Case& c : cases) {
    // For the empty case data() may be null, with a size of 0.
    EXPECT_THROW(ReadStreamFromQDA(c.bytes.data(), c.bytes.size(), c.id), EQDAError) << c.what;
    std::istringstream stream(std::string(c.bytes.begin(), c.bytes.end()));
    EXPECT_THROW(ReadStreamFromQDA(stream, c.id), EQDAError) << c.what;
  }
  Bytes stored0 = qda::BuildArchive({{"a", Text("hello")}}, qda::Method::Stored);
  // The entry holds five bytes but now claims a content of six; stored data is not padded to the
  // claimed size.
  PutU32(stored0, dir0 + 8, 6);
  EXPECT_THROW(ReadStreamFromQDA(stored0.data(), stored0.size(), "a"), EQDAError);
}

TEST(QdaArchive, FromFile) {
  testing::TempDataFolder home;
  std::string error;
  const std::string path = home.File("Hibiki.qda");
  ASSERT_TRUE(qda::WriteArchive(path, SampleEntries(), qda::Method::BytePair, error)) << error;
  EXPECT_EQ(LoadStreamFromQDA(path, "Hibiki.cur"), SampleEntries()[1].content);
  // A file that cannot be opened raises the same exception type as a damaged one, so callers need
  // one handler.
  EXPECT_THROW(LoadStreamFromQDA(home.File("none.qda"), "Hibiki.cur"), EQDAError);
}

}  // namespace
}  // namespace hibiki
