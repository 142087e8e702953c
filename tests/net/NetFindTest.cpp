// SPDX-License-Identifier: GPL-3.0-or-later
// The online search: the search list built from a served catalog, saved and
// loaded; terms on names and titles; the scan in slices on the UI timer.

#include <algorithm>

#include "NetworkFixture.h"
#include "net/NetFind.h"
#include "net/NetFindList.h"
#include "util/Cp932Text.h"

namespace hibiki::testing {
namespace {

struct TRecordingView final : INetFindView {
  std::vector<std::string> information;
  int resultsChanged = 0;
  bool running = false;
  void ShowInformation(const std::string& text) override { information.push_back(text); }
  void ShowProgress(int32_t, int32_t) override {}
  void ResultsChanged() override { ++resultsChanged; }
  void RunningChanged(bool r) override { running = r; }
};

class NetFindTest : public NetworkFixture {
 protected:
  // A catalog of folders of songs: "f<k>\" holds n songs "song<i>.mdx" titled
  // "Title <i> of <k>" (and every tenth "ＡＢＣ full width").
  void ServeCatalog(int folders, int songsPerFolder) {
    THandService service;
    std::vector<TCatalogPair> root;
    for (int k = 0; k < folders; ++k) {
      const std::string key = "f" + std::to_string(k) + "\\";
      root.push_back({key, ""});
      std::vector<TCatalogPair> pairs;
      for (int i = 0; i < songsPerFolder; ++i) {
        std::string title = "Title " + std::to_string(i) + " of " + std::to_string(k);
        if (i % 10 == 0) title += Utf8ToCp932(" ＡＢＣ full width");
        pairs.push_back({"song" + std::to_string(i) + ".mdx", title});
      }
      service.folders.push_back({key, pairs});
    }
    service.folders.push_back({"\\", root});
    service.Write(service_);
    Serve(service_);
  }
  void RunSearch(const std::string& file, const std::string& t1, const std::string& t2) {
    find_->StartSearch(file, t1, t2);
    ASSERT_TRUE(host_.RunUntil([&] { return !find_->Running(); }, 20000));
  }
  void SetUp() override {
    NetworkFixture::SetUp();
    MainINI.NetFind.PlayStop = true;
    MainINI.NetFind.AutoFind = 0;
    find_ = std::make_unique<TNetFind>(host_, Net(), view_);
  }
  void TearDown() override {
    find_.reset();
    NetworkFixture::TearDown();
  }
  TRecordingView view_;
  std::unique_ptr<TNetFind> find_;
};

TEST_F(NetFindTest, TermsMatchNamesFoldersAndBothTitleParts) {
  ServeCatalog(3, 20);
  RunSearch("song1", "", "");
  // song1, song10..19 in each of the three folders.
  EXPECT_EQ(find_->Hits().size(), 33u);
  EXPECT_EQ(view_.information.back(), "検索が終了しました。Files:63 Hit:33");
  EXPECT_FALSE(view_.running);
  EXPECT_TRUE(fs::exists(Net().SeekFileName()));

  // A file term matches folders too; choosing one names the folder.
  RunSearch("F2", "", "");
  ASSERT_EQ(find_->Hits().size(), 1u);
  EXPECT_EQ(TNetFind::HitPath(find_->Hits()[0]), "#:\\f2\\");
  RunSearch("song3.", "", "");
  EXPECT_EQ(TNetFind::HitPath(find_->Hits()[0]), "#:\\f0\\song3.mdx");

  // Both title terms, in any order.
  RunSearch("", "of 1", "title 5");
  ASSERT_EQ(find_->Hits().size(), 1u);
  EXPECT_EQ(find_->Hits()[0].Name, "song5.mdx");
  // Full-width terms match the same half-width text.
  RunSearch("", Utf8ToCp932("ａｂｃ"), "");
  EXPECT_EQ(find_->Hits().size(), 6u);
  // No term: nothing is searched.
  RunSearch("", "", "");
  EXPECT_TRUE(find_->Hits().empty());
  EXPECT_EQ(view_.information.back(), TNetFind::kEndedText);
}

TEST_F(NetFindTest, TheSearchRunsInSlicesAndStops) {
  ServeCatalog(20, 1000);
  find_->StartSearch("song", "", "");
  EXPECT_TRUE(find_->Running());
  // The first tick makes ready, builds the list and tests one slice.
  find_->Tick();
  ASSERT_TRUE(find_->ListLoaded());
  EXPECT_EQ(find_->ItemCount(), 20020);
  EXPECT_EQ(find_->Hits().size(), static_cast<size_t>(TNetFind::kSliceItems));
  find_->Tick();
  EXPECT_EQ(find_->Hits().size(), 2u * TNetFind::kSliceItems);
  EXPECT_TRUE(find_->Running());
  EXPECT_TRUE(find_->Stop());
  EXPECT_FALSE(find_->Running());
  EXPECT_EQ(view_.information.back(), TNetFind::kStoppedText);
  EXPECT_FALSE(find_->Stop());
}

TEST_F(NetFindTest, TheListIsSavedLoadedAndRebuiltWhenDamaged) {
  ServeCatalog(2, 5);
  RunSearch("song", "", "");
  EXPECT_EQ(find_->Hits().size(), 10u);
  std::vector<TFindData> items;
  ASSERT_TRUE(LoadFindList(Net().SeekFileName(), items, nullptr));
  EXPECT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0].Folder, "f0\\");
  EXPECT_EQ(items[0].Name, "song0.mdx");

  // A damaged list is made again from the catalog by the next window.
  WriteText(Net().SeekFileName(), std::string("\xFF\xFF\xFF\x7F", 4) + "xx");
  find_ = std::make_unique<TNetFind>(host_, Net(), view_);
  RunSearch("song", "", "");
  EXPECT_EQ(find_->Hits().size(), 10u);
  ASSERT_TRUE(LoadFindList(Net().SeekFileName(), items, nullptr));
  EXPECT_EQ(items.size(), 12u);
  // Cut short anywhere, the file does not load.
  const auto bytes = ReadFileBytes(Net().SeekFileName());
  for (size_t cut : {size_t{1}, size_t{5}, bytes.size() / 2, bytes.size() - 1}) {
    WriteBytes(Net().SeekFileName(),
               {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
    EXPECT_FALSE(LoadFindList(Net().SeekFileName(), items, nullptr)) << cut;
  }
}

TEST_F(NetFindTest, WithoutAServiceTheSearchSaysSo) {
  MainINI.SystemConfig.SoundlakeServiceURL.clear();
  RunSearch("x", "", "");
  EXPECT_EQ(view_.information.back(), TNetFind::kNotConnectedText);
}

TEST_F(NetFindTest, AutoFindStartsOneSearchAfterTheLastChange) {
  ServeCatalog(1, 5);
  MainINI.NetFind.AutoFind = 2;
  find_->TermsChanged("s", "", "");
  host_.RunFor(1000);
  find_->TermsChanged("song2", "", "");
  EXPECT_EQ(MainINI.NetFind.File, "song2");
  host_.RunFor(1300);
  EXPECT_FALSE(find_->Running());
  EXPECT_TRUE(find_->Hits().empty());  // not yet: two seconds after the last change
  ASSERT_TRUE(host_.RunUntil([&] { return !find_->Hits().empty() && !find_->Running(); }, 5000));
  EXPECT_EQ(find_->Hits().size(), 1u);
}

}  // namespace
}  // namespace hibiki::testing
