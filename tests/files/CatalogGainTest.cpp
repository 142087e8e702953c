// SPDX-License-Identifier: GPL-3.0-or-later
// The songs' gains kept beside their titles: read and written on catalogs an
// older program wrote, still readable by it, kept by later stores and by the
// optimisation, written in place once a folder has slots for them.

#include <gtest/gtest.h>

#include "CatalogFixture.h"
#include "files/CatalogCompress.h"
#include "files/CatalogFormat.h"

namespace hibiki::testing {
namespace {

constexpr size_t kDataHeaderSize = 32;

// A block as a program without gains writes it.
Bytes OldBlock(const std::string& folder,
               const std::vector<std::pair<std::string, std::string>>& pairs) {
  Bytes body = Str(folder);
  for (const auto& [n, t] : pairs) body = Cat({body, Str(n), Str(t)});
  return Cat({Int32(static_cast<int32_t>(4 + body.size())), body, Int32(0)});
}

// What a reader that knows no gains sees of the folder's last record: the index
// records and exactly size + 4 bytes of the block.
std::vector<TCatalogPair> ReadAsAnOlderProgram(const Bytes& index, const Bytes& data,
                                               const std::string& folder) {
  const TIndexContents contents = ParseIndex(index.data(), index.size());
  int32_t offset = 0;
  for (const TCatalogIndex& item : contents.Items)
    if (item.Folder == folder) offset = item.DataOffset;
  TByteReader head(data.data() + offset, 4);
  int32_t size = 0;
  if (offset == 0 || !head.ReadInt(size)) return {};
  TCatalogBlock block;
  if (!ParseBlock(data.data() + offset, static_cast<size_t>(size) + 4, block)) return {};
  return block.Pairs;
}

class CatalogGainTest : public CatalogFixture {
 protected:
  void WriteOldCatalog(const std::string& folder) {
    std::filesystem::create_directories(catalogDir_);
    WriteBytes(catalog_.IndexFileName(), Cat({Str(kCatalogIndexHeader), Int32(0x1234),
                                              Int32(static_cast<int32_t>(kDataHeaderSize)),
                                              Str(folder)}));
    WriteBytes(catalog_.DataFileName(),
               Cat({Str(kCatalogDataHeader),
                    OldBlock(folder, {{"a.mdx", "Title A"}, {"b.mdx", "Title B"}})}));
    catalog_.LoadIndex();
  }
};

TEST_F(CatalogGainTest, AnOldCatalogTakesGainsAndStaysReadableByAnOlderProgram) {
  const std::string folder = Folder("songs", {"a.mdx", "b.mdx"});
  WriteOldCatalog(folder);
  EXPECT_FALSE(catalog_.StoredGain(folder, "a.mdx"));
  ASSERT_EQ(Merge(folder)[1], (TFilesItem{fkFile, "b.mdx", "Title B"}));

  // The first gain: a new block with a slot per song, the titles as they were.
  ASSERT_TRUE(catalog_.StoreGain(folder, "b.mdx", "ignored", TSongGain{-3.25, 0.5}));
  EXPECT_EQ(catalog_.StoredGain(folder, "b.mdx"), (TSongGain{-3.25, 0.5}));
  EXPECT_FALSE(catalog_.StoredGain(folder, "a.mdx"));
  const auto older = ReadAsAnOlderProgram(IndexBytes(), DataBytes(), folder);
  ASSERT_EQ(older.size(), 2u);
  EXPECT_EQ(older[0].Title, "Title A");
  EXPECT_EQ(older[1].Title, "Title B");
  EXPECT_EQ(catalog_.Items().size(), 2u);
  EXPECT_TRUE(catalog_.Items()[0].Invalid());

  // The next one is written into its slot: nothing is appended.
  const size_t dataSize = DataBytes().size();
  ASSERT_TRUE(catalog_.StoreGain(folder, "a.mdx", "ignored", TSongGain{6.5, 0.125}));
  EXPECT_EQ(DataBytes().size(), dataSize);
  EXPECT_EQ(catalog_.Items().size(), 2u);
  catalog_.LoadIndex();
  EXPECT_EQ(catalog_.StoredGain(folder, "a.mdx"), (TSongGain{6.5, 0.125}));
  EXPECT_EQ(catalog_.StoredGain(folder, "b.mdx"), (TSongGain{-3.25, 0.5}));
  bool dirty = true;
  const auto rows = Merge(folder, &dirty);
  EXPECT_FALSE(dirty);
  EXPECT_EQ(rows[0], (TFilesItem{fkFile, "a.mdx", "Title A"}));
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(CatalogGainTest, ASongOfAFolderNeverListedIsStoredWithItsTitle) {
  const std::string folder = Folder("new", {"a.mdx", "b.mdx"});
  ASSERT_TRUE(catalog_.StoreGain(folder, "b.mdx", "Title B", TSongGain{1.0, 0.25}));
  EXPECT_EQ(catalog_.StoredGain(folder, "b.mdx"), (TSongGain{1.0, 0.25}));
  // The listing shows that title and reads the other song's.
  const auto rows = Merge(folder);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Title, "");
  EXPECT_EQ(rows[1].Title, "Title B");
}

TEST_F(CatalogGainTest, StoringTheFolderAgainKeepsTheGainsOfItsSongs) {
  const std::string folder = Folder("songs", {"a.mdx", "b.mdx"});
  WriteOldCatalog(folder);
  ASSERT_TRUE(catalog_.StoreGain(folder, "a.mdx", "", TSongGain{-1.5, 0.75}));
  ASSERT_TRUE(catalog_.StoreGain(folder, "b.mdx", "", TSongGain{2.0, 0.5}));
  // The file list stores new titles; b.mdx has gone and c.mdx has come.
  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "New A"}, {"c.mdx", "C"}}));
  EXPECT_EQ(catalog_.StoredGain(folder, "a.mdx"), (TSongGain{-1.5, 0.75}));
  EXPECT_FALSE(catalog_.StoredGain(folder, "b.mdx"));
  EXPECT_FALSE(catalog_.StoredGain(folder, "c.mdx"));
  // ... and c.mdx gets a slot of its own in that block.
  const size_t dataSize = DataBytes().size();
  ASSERT_TRUE(catalog_.StoreGain(folder, "c.mdx", "", TSongGain{0.5, 1.0}));
  EXPECT_EQ(DataBytes().size(), dataSize);
  EXPECT_EQ(catalog_.StoredGain(folder, "c.mdx"), (TSongGain{0.5, 1.0}));
}

TEST_F(CatalogGainTest, OptimisingKeepsTheGains) {
  const std::string folder = Folder("songs", {"a.mdx", "b.mdx"});
  WriteOldCatalog(folder);
  ASSERT_TRUE(catalog_.StoreGain(folder, "a.mdx", "", TSongGain{-7.25, 0.875}));
  TCatalogCompress compress(catalog_, host_);
  compress.Open();
  ASSERT_TRUE(compress.Optimise());
  catalog_.LoadIndex();
  ASSERT_EQ(catalog_.Items().size(), 1u);
  EXPECT_EQ(catalog_.StoredGain(folder, "a.mdx"), (TSongGain{-7.25, 0.875}));
  EXPECT_EQ(Merge(folder)[0].Title, "Title A");
}

TEST_F(CatalogGainTest, SlotsThatDoNotMatchTheBlockAreIgnored) {
  const std::string folder = Folder("songs", {"a.mdx", "b.mdx"});
  WriteOldCatalog(folder);
  // Slots claiming three songs after a block of two, and a cut-off slot list.
  for (const Bytes& tail : {Cat({Int32(kGainSlotsMagic), Int32(3), Int32(100), Int32(5)}),
                            Cat({Int32(kGainSlotsMagic), Int32(2), Int32(100)})}) {
    WriteOldCatalog(folder);
    WriteBytes(catalog_.DataFileName(), Cat({DataBytes(), tail}));
    EXPECT_FALSE(catalog_.StoredGain(folder, "a.mdx"));
    EXPECT_EQ(Merge(folder)[0].Title, "Title A");
    // A gain then goes into a new block instead of a slot that is not one.
    ASSERT_TRUE(catalog_.StoreGain(folder, "a.mdx", "", TSongGain{1.25, 0.5}));
    catalog_.LoadIndex();
    EXPECT_EQ(catalog_.StoredGain(folder, "a.mdx"), (TSongGain{1.25, 0.5}));
    EXPECT_EQ(catalog_.Items().size(), 2u);
  }
}

}  // namespace
}  // namespace hibiki::testing
