// SPDX-License-Identifier: GPL-3.0-or-later
// The optimise window's logic: statistics, optimising into fresh files with
// backups, deleting, and the checks when the window opens.

#include <gtest/gtest.h>

#include "CatalogFixture.h"
#include "files/CatalogCompress.h"
#include "files/CatalogFormat.h"

namespace hibiki::testing {
namespace {

// Runs one compress object against the fixture's catalog. Folders are stored through catalog_,
// Open() gathers the statistics and decides which actions are enabled, and Optimise() or Delete()
// then rewrites or sets aside the files, which the tests compare byte for byte. Messages collect
// in the shared host_, so it is cleared wherever an earlier step has already left some. Close()
// follows when Items() is checked, because the catalog's index in memory is reloaded there.
class CatalogCompressTest : public CatalogFixture {
 protected:
  // Declared in the derived class, so it is built after the catalog and host it is given and
  // destroyed before them.
  TCatalogCompress compress_{catalog_, host_};
};

TEST_F(CatalogCompressTest, OptimiseKeepsOnlyValidRecordsAndBacksUpTheOldFiles) {
  const std::string kept = Folder("kept", {"k.mdx"});
  const std::string gone = Folder("gone", {"g.mdx"});
  const std::string twice = Folder("twice", {"t.mdx"});
  ASSERT_TRUE(catalog_.StoreFolder(kept, {{"k.mdx", "Kept"}}));
  ASSERT_TRUE(catalog_.StoreFolder(gone, {{"g.mdx", "Gone"}}));
  ASSERT_TRUE(catalog_.StoreFolder(twice, {{"t.mdx", "Old"}}));
  ASSERT_TRUE(catalog_.StoreFolder(twice, {{"t.mdx", "New"}}));
  // Only the disk folder goes; its record stays in the catalog and becomes invalid because the
  // folder no longer exists.
  std::filesystem::remove_all(gone);
  const Bytes oldIndex = IndexBytes(), oldData = DataBytes();
  // Items are in store order: 0 is kept, 1 gone, 2 the old twice, 3 the new one. The offsets are
  // taken now because optimising moves the blocks.
  const auto keptAt = catalog_.Items()[0].DataOffset, goneAt = catalog_.Items()[1].DataOffset,
             newAt = catalog_.Items()[3].DataOffset;

  // Set before Open(), since the reports checked below come from that call.
  std::vector<std::pair<int64_t, int64_t>> progress;
  compress_.SetProgress([&](int64_t pos, int64_t size) { progress.push_back({pos, size}); });
  compress_.Open();
  ASSERT_TRUE(compress_.Before().has_value());
  EXPECT_EQ(compress_.Before()->Total, 4);
  EXPECT_EQ(compress_.Before()->Valid, 2);
  EXPECT_EQ(compress_.Before()->Invalid, 2);  // the old "twice" and the vanished folder
  EXPECT_EQ(compress_.Before()->IndexFileSize, static_cast<int64_t>(oldIndex.size()));
  EXPECT_EQ(compress_.Before()->DataFileSize, static_cast<int64_t>(oldData.size()));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().first, 0);  // back to the start at the end
  EXPECT_TRUE(host_.Messages().empty());

  ASSERT_TRUE(compress_.Optimise());
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{TCatalogCompress::kOptimisedText});
  ASSERT_TRUE(compress_.After().has_value());
  EXPECT_EQ(compress_.After()->Total, 2);
  EXPECT_EQ(compress_.After()->Invalid, 0);
  EXPECT_EQ(ReadBytes(catalogDir_ + "/catalog.idxbak"), oldIndex);
  EXPECT_EQ(ReadBytes(catalogDir_ + "/catalog.datbak"), oldData);

  compress_.Close();  // reloads the index
  ASSERT_EQ(catalog_.Items().size(), 2u);
  EXPECT_EQ(Merge(kept)[0].Title, "Kept");
  EXPECT_EQ(Merge(twice)[0].Title, "New");
  // The valid blocks are copied byte for byte behind a fresh header.
  Bytes expected = Str(kCatalogDataHeader);
  // Blocks lie in store order, so kept's block ends where gone's begins. Gone and the old twice
  // are skipped, and the new twice runs to the end of the file.
  expected.insert(expected.end(), oldData.begin() + keptAt, oldData.begin() + goneAt);
  expected.insert(expected.end(), oldData.begin() + newAt, oldData.end());
  EXPECT_EQ(DataBytes(), expected);
}

TEST_F(CatalogCompressTest, OptimisingOnlyInvalidRecordsLeavesTheHeaders) {
  const std::string folder = Folder("f", {"a.mdx"});
  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "A"}}));
  // The second store supersedes the first record, and removing the folder invalidates the second,
  // so none is valid.
  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "A"}}));
  std::filesystem::remove_all(folder);
  compress_.Open();
  EXPECT_EQ(compress_.Before()->Valid, 0);
  ASSERT_TRUE(compress_.Optimise());
  EXPECT_EQ(IndexBytes(), Str(kCatalogIndexHeader));
  EXPECT_EQ(DataBytes(), Str(kCatalogDataHeader));
  EXPECT_EQ(compress_.After()->Total, 0);
  // Sizes are cut down to whole kilobytes: a bare header gives 0kb, and 2047 bytes give 1kb, not
  // 2kb.
  EXPECT_EQ(CatalogSizeText(compress_.After()->IndexFileSize), "0kb");
  EXPECT_EQ(CatalogSizeText(2047), "1kb");
}

TEST_F(CatalogCompressTest, OpeningChecksTheFiles) {
  compress_.Open();  // nothing stored yet
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{TCatalogCompress::kMissingText});
  EXPECT_FALSE(compress_.OptimiseEnabled());
  EXPECT_FALSE(compress_.DeleteEnabled());

  const std::string folder = Folder("f", {"a.mdx"});
  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "A"}}));
  host_.ClearMessages();
  compress_.Open();
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{TCatalogCompress::kNothingToDoText});
  // Having nothing to remove brings a message but does not disable optimising.
  EXPECT_TRUE(compress_.OptimiseEnabled());

  Bytes data = DataBytes();
  // Byte 3 lies inside the data header, so the header check fails although the record itself is
  // untouched.
  data[3] = '?';
  WriteBytes(catalog_.DataFileName(), data);
  host_.ClearMessages();
  compress_.Open();
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{TCatalogCompress::kDataHeaderText});
  EXPECT_FALSE(compress_.OptimiseEnabled());
  EXPECT_TRUE(compress_.DeleteEnabled());
  // Called despite being disabled, it must refuse by itself and leave the data file as it was.
  EXPECT_FALSE(compress_.Optimise());
  EXPECT_EQ(DataBytes(), data);
}

TEST_F(CatalogCompressTest, DeleteAsksAndSetsTheFilesAside) {
  const std::string folder = Folder("f", {"a.mdx"});
  ASSERT_TRUE(catalog_.StoreFolder(folder, {{"a.mdx", "A"}}));
  const Bytes index = IndexBytes();
  compress_.Open();
  host_.SetConfirmAnswer(Confirm::No);
  EXPECT_FALSE(compress_.Delete());
  EXPECT_EQ(IndexBytes(), index);

  host_.SetConfirmAnswer(Confirm::Yes);
  // Drops the messages from Open() and the declined question, so that only the accepted deletion
  // is compared.
  host_.ClearMessages();
  EXPECT_TRUE(compress_.Delete());
  EXPECT_EQ(host_.Messages(), (std::vector<std::string>{TCatalogCompress::kAskDeleteText,
                                                        TCatalogCompress::kDeletedText}));
  EXPECT_FALSE(std::filesystem::exists(catalog_.IndexFileName()));
  EXPECT_EQ(ReadBytes(catalogDir_ + "/catalog.idxbak"), index);
  compress_.Close();
  EXPECT_TRUE(catalog_.Items().empty());
}

}  // namespace
}  // namespace hibiki::testing
