// SPDX-License-Identifier: GPL-3.0-or-later
// The title catalog's files byte for byte, lookups, scanning and merging.

#include <gtest/gtest.h>

#include "CatalogFixture.h"
#include "files/CatalogFormat.h"
#include "util/Drives.h"

namespace hibiki::testing {
namespace {

// Stores folders through the catalog and compares the two files it leaves with bytes built here by
// hand, so a change of layout fails even when writer and reader agree with each other. The index
// holds a key, a data offset and a folder per record, and that offset leads to the folder's block
// of names and titles in the data file. The tests share the fixture's catalog and replace its key
// function where volumes matter. The two sizes below are the offsets at which the first record and
// the first block start.
constexpr int32_t kIndexHeaderSize = 33;  // length byte + 32
constexpr int32_t kDataHeaderSize = 32;   // length byte + 31

// Builds the expected block without the catalog's own writer. The leading size leaves out its own
// four bytes but counts the closing zero, hence 4 + body: a body of 20 bytes gives a size of 24
// and a block of 28 bytes.
Bytes Block(const std::string& folder,
            const std::vector<std::pair<std::string, std::string>>& pairs) {
  Bytes body = Str(folder);
  for (const auto& [n, t] : pairs) body = Cat({body, Str(n), Str(t)});
  return Cat({Int32(static_cast<int32_t>(4 + body.size())), body, Int32(0)});
}

using CatalogTest = CatalogFixture;

TEST_F(CatalogTest, StoringTwiceAppendsAndMarksTheOldRecordInvalidInPlace) {
  const std::string folder = Folder("songs", {"a.mdx", "b.mdx"});
  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "Title A"}, {"b.mdx", "  B \t"}}));

  // The title was stored as "  B \t", and the block holds it without the blanks and the tab.
  const Bytes firstBlock = Block(folder, {{"a.mdx", "Title A"}, {"b.mdx", "B"}});
  EXPECT_EQ(IndexBytes(),
            Cat({Str(kCatalogIndexHeader), Int32(0x1234), Int32(kDataHeaderSize), Str(folder)}));
  EXPECT_EQ(DataBytes(), Cat({Str(kCatalogDataHeader), firstBlock}));

  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "New A"}, {"b.mdx", ""}}));
  // Marking a record invalid overwrites the first character of its folder with a dot. The length
  // stays the same, so the records behind it do not move and the file needs no rewriting.
  std::string invalidated = folder;
  invalidated[0] = '.';
  const int32_t secondOffset = kDataHeaderSize + static_cast<int32_t>(firstBlock.size());
  EXPECT_EQ(IndexBytes(), Cat({Str(kCatalogIndexHeader), Int32(0x1234), Int32(kDataHeaderSize),
                               Str(invalidated), Int32(0x1234), Int32(secondOffset), Str(folder)}));
  EXPECT_EQ(DataBytes(), Cat({Str(kCatalogDataHeader), firstBlock,
                              Block(folder, {{"a.mdx", "New A"}, {"b.mdx", ""}})}));

  // Memory and a fresh load agree.
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass checks the records kept in memory while storing, the second those read back
    // from the index file.
    ASSERT_EQ(catalog_.Items().size(), 2u);
    EXPECT_TRUE(catalog_.Items()[0].Invalid());
    EXPECT_EQ(catalog_.Items()[0].IndexOffset, kIndexHeaderSize);
    EXPECT_EQ(catalog_.Items()[1].DataOffset, secondOffset);
    EXPECT_EQ(catalog_.FindFolder(folder), secondOffset);
    catalog_.LoadIndex();
  }
  const auto rows = Merge(folder);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (TFilesItem{fkFile, "a.mdx", "New A"}));
  EXPECT_EQ(rows[1], (TFilesItem{fkFile, "b.mdx", "[b.mdx]"}));  // stored empty title
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(CatalogTest, MergeGivesStoredTitlesAndTellsWhenAStoredFileIsGone) {
  const std::string folder = Folder("songs", {"a.mdx", "c.mdx"});
  // Starts as true, so that the false below must come from the merge.
  bool dirty = true;
  auto rows = Merge(folder, &dirty);  // nothing stored yet
  EXPECT_FALSE(dirty);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Title, "");

  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "A"}, {"c.mdx", "C"}}));
  rows = Merge(folder, &dirty);
  EXPECT_FALSE(dirty);
  EXPECT_EQ(rows[1].Title, "C");

  std::filesystem::remove(folder + "/c.mdx");
  // Adds to the existing folder, so a.mdx stays and the folder again holds two files, one of them
  // not in the record. Its title stays empty, which differs from the bracketed name shown for a
  // title stored as empty.
  Folder("songs", {"new.mdx"});
  rows = Merge(folder, &dirty);
  EXPECT_TRUE(dirty);  // c.mdx has gone
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (TFilesItem{fkFile, "a.mdx", "A"}));
  EXPECT_EQ(rows[1], (TFilesItem{fkFile, "new.mdx", ""}));
}

TEST_F(CatalogTest, FoldersOfTheSamePathOnOtherVolumesKeepTheirOwnRecords) {
  const std::string folder = Folder("songs", {"a.mdx"});
  int32_t volume = 1;
  // The function reads the variable at each call, so assigning to volume moves the same path to
  // another volume.
  catalog_.SetKeyFunction([&](const std::string&) { return volume; });
  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "on one"}}));
  volume = 2;
  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "on two"}}));
  // A store invalidates an older record when key and path both match; here the keys are 1 and 2,
  // so both records stay valid.
  EXPECT_FALSE(catalog_.Items()[0].Invalid());
  EXPECT_FALSE(catalog_.Items()[1].Invalid());
  EXPECT_EQ(Merge(folder)[0].Title, "on two");
  volume = 1;
  EXPECT_EQ(Merge(folder)[0].Title, "on one");
  volume = 3;
  EXPECT_EQ(Merge(folder)[0].Title, "");
}

TEST_F(CatalogTest, KeyIsTheVolumeSerialOfALocalFolderAndZeroForShares) {
  // Without a function set by the caller the catalog works out the key itself, which the fixture's
  // fixed key would hide.
  catalog_.SetKeyFunction(nullptr);
  EXPECT_EQ(catalog_.KeyOf("\\\\server\\share\\mdx"), 0);
  EXPECT_EQ(catalog_.KeyOf("#:\\a"), 0);
  const TDriveInfo info = ReadDriveInfo(temp_.Path());
  ASSERT_TRUE(info.Valid);
  EXPECT_EQ(catalog_.KeyOf(temp_.Path()), static_cast<int32_t>(info.SerialNumber));
}

TEST_F(CatalogTest, ScanFindsFilesOfTheAddedExtensionsInLowerCasedByteOrder) {
  // The order compares lower-cased bytes: "_" (0x5F) comes before "a" (0x61), while a plain byte
  // order would put "A" (0x41) first. The files "noext" and "mdx" have no dot and must not match,
  // not even after the empty extension is added.
  const std::string folder =
      Folder("songs", {"b.MDX", "A.mdx", "_c.mdx", "1.mdx", "x.txt", "noext", "p.M", "mdx"});
  std::filesystem::create_directories(folder + "/d.mdx");  // a folder is no song
  catalog_.BeginFolder(folder);
  catalog_.ScanFiles();
  EXPECT_EQ(catalog_.FileCount(), 0);  // no extension added yet
  catalog_.AddExtension("");
  catalog_.AddExtension(".mdx");
  catalog_.AddExtension("M");
  catalog_.ScanFiles();
  EXPECT_EQ(catalog_.FileNames(),
            (std::vector<std::string>{"1.mdx", "_c.mdx", "A.mdx", "b.MDX", "p.M"}));
}

TEST_F(CatalogTest, StoredTextsAreTrimmedAndCutWithoutSplittingACharacter) {
  const std::string folder = Folder("songs", {"a.mdx", "b.mdx"});
  // 127 two-byte characters then one more: 256 bytes, cut to 254.
  std::string longTitle;
  for (int i = 0; i < 128; ++i) longTitle += "\x82\xa0";
  // One byte holds a text's length, so 255 is the most it can tell. A cut there would leave half
  // of the 128th character, which is why the title ends at 254. The overlong name must not disturb
  // the pair stored after it.
  const std::string longName(256, 'n');
  ASSERT_TRUE(
      catalog_.StoreFolder(folder, {{"a.mdx", longTitle}, {longName, "x"}, {"b.mdx", " b "}}));
  const auto rows = Merge(folder);
  EXPECT_EQ(rows[0].Title, longTitle.substr(0, 254));
  EXPECT_EQ(rows[1].Title, "b");
  // A folder path that cannot be a record is not stored at all.
  EXPECT_FALSE(catalog_.StoreFolder("/" + std::string(255, 'f'), {{"a.mdx", "t"}}));
  // An empty folder would be read back as an invalid record.
  EXPECT_FALSE(catalog_.StoreFolder("", {{"a.mdx", "t"}}));
  EXPECT_EQ(catalog_.Items().size(), 1u);
}

TEST_F(CatalogTest, LoadingAdvisesOptimisingFromOneHundredInvalidRecords) {
  // The empty record below counts too, so 99 dotted records make 100 invalid ones, just enough for
  // the advice, and 100 make 101.
  for (int invalid : {99, 100}) {
    Bytes index = Str(kCatalogIndexHeader);
    for (int i = 0; i < invalid; ++i) index = Cat({index, Int32(1), Int32(40), Str(".old")});
    index = Cat({index, Int32(1), Int32(40), Str("")});  // empty counts as invalid
    index = Cat({index, Int32(1), Int32(40), Str("/valid")});
    std::filesystem::create_directories(catalogDir_);
    WriteBytes(catalog_.IndexFileName(), index);
    // Otherwise the advice from the first round would still be the first message in the second.
    host_.ClearMessages();
    catalog_.LoadIndex();
    EXPECT_EQ(catalog_.Items().size(), static_cast<size_t>(invalid + 2));
    const bool advised =
        !host_.Messages().empty() && host_.Messages()[0] == TCatalog::kOptimiseAdviceText;
    EXPECT_EQ(advised, invalid + 1 >= 100) << invalid;
  }
}

TEST_F(CatalogTest, AFreshCatalogFolderIsCreatedWithBothHeaders) {
  const std::string folder = Folder("songs", {"a.mdx"});
  catalog_.Init(temp_.File("deep/er/Catalog"));
  catalog_.LoadIndex();  // missing files: no records, no message
  EXPECT_TRUE(catalog_.Items().empty());
  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "A"}}));
  const Bytes index = IndexBytes(), data = DataBytes();
  EXPECT_EQ(Bytes(index.begin(), index.begin() + kIndexHeaderSize), Str(kCatalogIndexHeader));
  EXPECT_EQ(Bytes(data.begin(), data.begin() + kDataHeaderSize), Str(kCatalogDataHeader));
  EXPECT_TRUE(host_.Messages().empty());
  // A catalog folder that cannot be made is reported and nothing is written.
  temp_.Write("file", "x");
  catalog_.Init(temp_.File("file/Catalog"));
  EXPECT_FALSE(catalog_.StoreFolder(folder, {{"a.mdx", "A"}}));
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], TCatalog::kCannotCreateText);
}

}  // namespace
}  // namespace hibiki::testing
