// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged, foreign and half-written catalog files: every listing still works,
// the records of other folders survive, and foreign files are never written over.

#include <gtest/gtest.h>

#include <functional>

#include "CatalogFixture.h"
#include "files/CatalogFormat.h"

namespace hibiki::testing {
namespace {

// Folder b is the one that must survive and folder a the one stored again. Each test starts from
// two intact records and then damages the files on disk.
class CatalogDamageTest : public CatalogFixture {
 protected:
  // The order of the stores matters: b comes first, so its record and block sit right behind the
  // headers at fixed offsets, and a comes last, so cutting the end of a file hits only a.
  void SetUp() override {
    CatalogFixture::SetUp();
    b_ = Folder("b", {"b1.mdx", "b2.mdx"});
    a_ = Folder("a", {"a1.mdx"});
    ASSERT_TRUE(catalog_.StoreFolder(b_, {{"b1.mdx", "B one"}, {"b2.mdx", "B two"}}));
    ASSERT_TRUE(catalog_.StoreFolder(a_, {{"a1.mdx", "A one"}}));  // the last record and block
  }
  // A catalog object that loads the files as they are now.
  std::vector<std::string> TitlesAfterReload(const std::string& folder) {
    // Without this the catalog would go on using the index it holds in memory and miss the bytes a
    // test has just written.
    catalog_.LoadIndex();
    std::vector<std::string> titles;
    for (const TFilesItem& row : Merge(folder)) titles.push_back(row.Title);
    return titles;
  }
  std::string a_, b_;
};

const std::vector<std::string> kBTitles{"B one", "B two"};
// The files of b are still on disk, so the listing keeps its two rows and only the titles are
// blank.
const std::vector<std::string> kNoBTitles{"", ""};

TEST_F(CatalogDamageTest, DamagedFilesLoseOnlyWhatTheyDamaged) {
  const Bytes index = IndexBytes();
  const Bytes data = DataBytes();
  const size_t indexRecordB = 33;  // first record after the header
  const size_t blockB = 32;        // first block after the header
  struct Case {
    const char* what;
    std::function<void(Bytes& index, Bytes& data)> damage;
    std::vector<std::string> bTitles;
    bool aStorable;  // a new store of folder a still works
  };
  const Case cases[] = {
      {"last index record torn", [](Bytes& i, Bytes&) { i.resize(i.size() - 3); }, kBTitles, true},
      {"index ends inside a key", [&](Bytes& i, Bytes&) { i.resize(indexRecordB + 2); }, kNoBTitles,
       true},
      {"last block torn", [](Bytes&, Bytes& d) { d.resize(d.size() - 6); }, kBTitles, true},
      {"block b negative size",
       [&](Bytes&, Bytes& d) {
         for (int k = 0; k < 4; ++k) d[blockB + k] = 0xFF;
       },
       kNoBTitles, true},
      {"block b size past the end", [&](Bytes&, Bytes& d) { d[blockB + 3] = 0x70; }, kNoBTitles,
       true},
      {"block b terminator overwritten", [&](Bytes&, Bytes& d) { d[blockB + d[blockB]] = 7; },
       kNoBTitles, true},
      {"record b points past the end", [&](Bytes& i, Bytes&) { i[indexRecordB + 7] = 0x10; },
       kNoBTitles, true},
      {"record b points before the header",
       [&](Bytes& i, Bytes&) {
         for (int k = 4; k < 8; ++k) i[indexRecordB + k] = 0xFF;
       },
       kNoBTitles, true},
      {"record b points near the largest offset",
       [&](Bytes& i, Bytes&) {
         const Bytes far = Int32(0x7FFFFFF8);
         std::copy(far.begin(), far.end(), i.begin() + indexRecordB + 4);
       },
       kNoBTitles, true},
      {"record b points inside its block", [&](Bytes& i, Bytes&) { i[indexRecordB + 4] += 9; },
       kNoBTitles, true},
      {"data file empty", [](Bytes&, Bytes& d) { d.clear(); }, kNoBTitles, true},
      {"both files empty",
       [](Bytes& i, Bytes& d) {
         i.clear();
         d.clear();
       },
       kNoBTitles, true},
      {"headers cut short on creation",
       [](Bytes& i, Bytes& d) {
         i.resize(20);
         d.resize(1);
       },
       kNoBTitles, true},
      {"data header foreign", [](Bytes&, Bytes& d) { d[5] = 'X'; }, kNoBTitles, false},
      {"index header foreign", [](Bytes& i, Bytes&) { i[1] = 'h'; }, kNoBTitles, false},
      {"index is another file", [](Bytes& i, Bytes&) { i = Str("PK\x03\x04"); }, kNoBTitles, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes i = index, d = data;
    c.damage(i, d);
    WriteBytes(catalog_.IndexFileName(), i);
    WriteBytes(catalog_.DataFileName(), d);
    EXPECT_EQ(TitlesAfterReload(b_), c.bTitles);
    const bool stored = catalog_.StoreFolder(a_, {{"a1.mdx", "A again"}});
    EXPECT_EQ(stored, c.aStorable);
    if (stored) {
      EXPECT_EQ(TitlesAfterReload(a_), std::vector<std::string>{"A again"});
      EXPECT_EQ(TitlesAfterReload(b_), c.bTitles);
      EXPECT_TRUE(host_.Messages().empty());
    } else {
      // A foreign or broken header is reported and the file is left as it was.
      EXPECT_FALSE(host_.Messages().empty());
      EXPECT_EQ(IndexBytes(), i);
      EXPECT_EQ(DataBytes(), d);
    }
    host_.ClearMessages();
  }
}

TEST_F(CatalogDamageTest, HeaderMessagesTellWhichFileIsWrong) {
  Bytes d = DataBytes();
  d[5] = 'X';
  WriteBytes(catalog_.DataFileName(), d);
  TitlesAfterReload(b_);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], TCatalog::kDataHeaderBadText);
  host_.ClearMessages();
  Bytes i = IndexBytes();
  i[1] = 'h';
  WriteBytes(catalog_.IndexFileName(), i);
  catalog_.LoadIndex();
  EXPECT_TRUE(catalog_.Items().empty());
  catalog_.StoreFolder(a_, {{"a1.mdx", "x"}});
  EXPECT_EQ(host_.Messages(), (std::vector<std::string>{TCatalog::kIndexHeaderBadText,
                                                        TCatalog::kIndexHeaderBadStoreText}));
}

// A host with its own text for a damaged catalog (the command line) is told once
// however many times the damage is met, with the catalog's folder.
TEST_F(CatalogDamageTest, AHostsOwnDamageTextIsToldOnceWithTheFolder) {
  host_.SetCatalogDamagedText("broken: %1");
  Bytes d = DataBytes();
  d[5] = 'X';
  WriteBytes(catalog_.DataFileName(), d);
  TitlesAfterReload(b_);
  Bytes i = IndexBytes();
  i[1] = 'h';
  WriteBytes(catalog_.IndexFileName(), i);
  catalog_.LoadIndex();
  catalog_.StoreFolder(a_, {{"a1.mdx", "x"}});
  catalog_.LoadIndex();
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{"broken: " + catalogDir_});
}

// A store interrupted at any byte: the data file grows first, then the index, then
// the old record is marked. Every state in between loads, keeps folder b, and
// accepts the next store.
TEST_F(CatalogDamageTest, APowerCutAnywhereInAStoreLeavesACatalogThatLoads) {
  const Bytes indexBefore = IndexBytes(), dataBefore = DataBytes();
  ASSERT_TRUE(catalog_.StoreFolder(a_, {{"a1.mdx", "A two"}}));
  const Bytes indexAfter = IndexBytes(), dataAfter = DataBytes();
  Bytes indexUnmarked = indexAfter;
  indexUnmarked[indexBefore.size() - a_.size()] = indexBefore[indexBefore.size() - a_.size()];

  std::vector<std::pair<Bytes, Bytes>> states;
  for (size_t n = dataBefore.size(); n <= dataAfter.size(); ++n)
    states.push_back(
        {indexBefore, Bytes(dataAfter.begin(), dataAfter.begin() + static_cast<long>(n))});
  for (size_t n = indexBefore.size(); n <= indexUnmarked.size(); ++n)
    states.push_back(
        {Bytes(indexUnmarked.begin(), indexUnmarked.begin() + static_cast<long>(n)), dataAfter});
  states.push_back({indexAfter, dataAfter});

  for (size_t s = 0; s < states.size(); ++s) {
    SCOPED_TRACE("state " + std::to_string(s));
    WriteBytes(catalog_.IndexFileName(), states[s].first);
    WriteBytes(catalog_.DataFileName(), states[s].second);
    const auto aTitles = TitlesAfterReload(a_);
    EXPECT_TRUE(aTitles == std::vector<std::string>{"A one"} ||
                aTitles == std::vector<std::string>{"A two"} ||
                aTitles == std::vector<std::string>{""});
    EXPECT_EQ(TitlesAfterReload(b_), kBTitles);
    ASSERT_TRUE(catalog_.StoreFolder(a_, {{"a1.mdx", "A three"}}));
    EXPECT_EQ(TitlesAfterReload(a_), std::vector<std::string>{"A three"});
    EXPECT_EQ(TitlesAfterReload(b_), kBTitles);
    EXPECT_TRUE(host_.Messages().empty());
  }
}

}  // namespace
}  // namespace hibiki::testing
