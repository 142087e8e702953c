// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop's media controls see and do, over the stand-in driver and a
// real folder listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ArchiveBuilder.h"
#include "SpineFixture.h"
#include "drivers/DriverTable.h"
#include "drivers/LibraryAdapter.h"
#include "engine/driver/SndDrv.h"
#include "files/ArchiveCache.h"
#include "files/FileBrowser.h"
#include "play/MainPlayer.h"
#include "play/MprisModel.h"
#include "play/PlayModes.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

// A driver whose songs name their composer (code page 932, as songs store it):
// bound to the stand-in library, it plays silence until stopped.
constexpr DriverMode kComposerMode = 5;
class TComposerAdapter final : public TLibraryAdapter {
 public:
  explicit TComposerAdapter(IDriverContext& context) : TLibraryAdapter(context, "Kagura.so") {}
  ~TComposerAdapter() override { Close(); }

 protected:
  bool LoadSong() override { return true; }
  void PollLibrary(TPlayStatus&) override {}
  std::string Composer() override { return "\x8D\xE4\x88\xE4 (Sakai)"; }
  int32_t LengthMs() override { return 83500; }
};

TDriverRow ComposerRow() {
  TDriverRow row;
  row.mode = kComposerMode;
  row.name = "Composed";
  row.nativeRate = 32000;
  row.libraryFiles = {"Kagura.so"};
  row.extensions = {".cmp"};
  row.group = 100;
  row.create = [](IDriverContext& c) -> std::unique_ptr<TDriverAdapter> {
    return std::make_unique<TComposerAdapter>(c);
  };
  row.channelName = [](int track) { return TChannelName{"CMP", track + 1}; };
  return row;
}

class MprisModelTest : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    RegisterDriverRow(ComposerRow());
    control_->Detach();
    const std::string song = "testsong loop=0 end=2000000 fade=100 signal=0 value=0 channels=1";
    for (const char* name : {"a.mdx", "b.mdx"}) WriteSong(name, song);
    WriteSong("c.cmp", "composed");
    player_ = std::make_unique<TMainPlayer>(*host_, window_, display_);
    browser_ = std::make_unique<TFileBrowser>(*host_, *player_, (dir_ / "catalog").string());
    player_->SetFileList(&browser_->List(), &browser_->Files());
    player_->Control().Attach();
    model_ = std::make_unique<TMprisModel>(*player_);
    std::string error;
    ASSERT_TRUE(browser_->ListFolder(dir_.string(), error)) << error;
  }
  void TearDown() override {
    player_->Control().Detach();
    model_.reset();
    browser_.reset();
    player_.reset();
    SpineFixture::TearDown();
    ResetDriverRows();
  }
  void PlayRow(const std::string& name) {
    const int32_t row = browser_->Files().FindByName(name, false, false);
    browser_->Files().SelectRow(row);
    browser_->List().OpenPath(browser_->List().CurrentPath() + name, false);
    ASSERT_FALSE(sdIsStopped());
  }
  std::string PlayingName() {
    const int32_t row = browser_->Files().PlayingRow();
    return sdIsStopped() || row < 0 ? std::string() : browser_->Files().GetName(row);
  }

  IPlayDisplay display_;
  std::unique_ptr<TMainPlayer> player_;
  std::unique_ptr<TFileBrowser> browser_;
  std::unique_ptr<TMprisModel> model_;
};

TEST_F(MprisModelTest, PlaybackStatusAndTheTransportCalls) {
  EXPECT_EQ(model_->PlaybackStatus(), "Stopped");
  EXPECT_EQ(model_->Metadata().TrackId, "");
  model_->PlayPause();  // nothing has played yet: nothing to play
  EXPECT_EQ(model_->PlaybackStatus(), "Stopped");

  PlayRow("a.mdx");
  EXPECT_EQ(model_->PlaybackStatus(), "Playing");
  model_->Play();  // playing already: goes on
  EXPECT_EQ(model_->PlaybackStatus(), "Playing");
  model_->Pause();
  EXPECT_EQ(model_->PlaybackStatus(), "Paused");
  model_->Pause();  // paused already: stays paused
  EXPECT_EQ(model_->PlaybackStatus(), "Paused");
  model_->Play();
  EXPECT_EQ(model_->PlaybackStatus(), "Playing");
  model_->PlayPause();
  EXPECT_EQ(model_->PlaybackStatus(), "Paused");
  model_->PlayPause();
  EXPECT_EQ(model_->PlaybackStatus(), "Playing");

  model_->Next();
  EXPECT_EQ(PlayingName(), "b.mdx");
  model_->Previous();
  EXPECT_EQ(PlayingName(), "a.mdx");
  model_->Stop();
  EXPECT_EQ(model_->PlaybackStatus(), "Stopped");
  model_->Play();  // stopped with a playing row: plays it again
  EXPECT_EQ(PlayingName(), "a.mdx");
}

TEST_F(MprisModelTest, MetadataNamesTheSongFileAndItsDriver) {
  PlayRow("a.mdx");
  const TMprisMetadata m = model_->Metadata();
  EXPECT_EQ(m.TrackId.rfind("/io/github/hibiki_player/Hibiki/track/", 0), 0u);
  EXPECT_EQ(m.Url, "file://" + (dir_ / "a.mdx").string());
  EXPECT_EQ(m.Genre, "Kagura");
  EXPECT_EQ(m.Title, player_->Control().MediaTitleUtf8());
  EXPECT_EQ(m.Composer, "");  // the stand-in's songs name no composer
  PlayRow("b.mdx");
  EXPECT_NE(model_->Metadata().TrackId, m.TrackId);
}

// A song inside an archive is named by the archive's path and its member's, as
// the list shows it, never by the file unpacked for the driver (which changes
// with each play and is gone after the run).
TEST_F(MprisModelTest, ASongInsideAnArchiveIsNamedByItsPathInTheArchive) {
  const std::string song = "testsong loop=0 end=2000000 fade=100 signal=0 value=0 channels=1";
  archive_test::WriteBytes((dir_ / "set.zip").string(),
                           archive_test::StoredZip({{"disk 1/a.mdx", archive_test::Bytes(song)}}));
  TArchiveCache cache((dir_ / "cache").string());
  player_->Control().SetArchives(&cache);
  const std::string member = (dir_ / "set.zip" / "disk 1" / "a.mdx").string();
  std::string reason;
  ASSERT_TRUE(player_->Control().PlayFile(member, reason)) << reason;
  const TMprisMetadata m = model_->Metadata();
  EXPECT_EQ(m.Url, "file://" + dir_.string() + "/set.zip/disk%201/a.mdx");
  const std::string report = sdGetDriverInfoText();
  EXPECT_NE(report.find("Filename=a.mdx (" + member + ")"), std::string::npos) << report;
  EXPECT_EQ(report.find(cache.RunFolder()), std::string::npos) << report;
  ASSERT_TRUE(player_->Control().PlayFile(member, reason)) << reason;  // unpacked again
  EXPECT_EQ(model_->Metadata().TrackId, m.TrackId);
  sdStop();
  player_->Control().SetArchives(nullptr);
}

TEST_F(MprisModelTest, MetadataCarriesTheComposerTheSongNames) {
  PlayRow("c.cmp");
  EXPECT_EQ(model_->Metadata().Genre, "Composed");
  EXPECT_EQ(model_->Metadata().Composer, "堺井 (Sakai)");
  // The length is the one the driver measured, as the window shows it.
  EXPECT_EQ(model_->Metadata().LengthUs, 83500000);
  PlayRow("a.mdx");
  EXPECT_EQ(model_->Metadata().Composer, "");
  model_->Stop();
  EXPECT_EQ(model_->Metadata().Composer, "");
}

TEST_F(MprisModelTest, LoopShuffleAndVolumeMapOntoThePlayModeAndTotalVolume) {
  struct Case {
    int32_t mode;
    const char* loop;
    bool shuffle;
  } cases[] = {{pmSingle, "Track", false},
               {pmAll, "None", false},
               {pmAllRepeat, "Playlist", false},
               {pmRandom, "None", true},
               {pmNone, "None", false}};
  for (const Case& c : cases) {
    player_->SetPlayMode(c.mode);
    EXPECT_EQ(model_->LoopStatus(), c.loop) << c.mode;
    EXPECT_EQ(model_->Shuffle(), c.shuffle) << c.mode;
  }
  model_->SetLoopStatus("Track");
  EXPECT_EQ(player_->PlayMode(), pmSingle);
  model_->SetLoopStatus("Playlist");
  EXPECT_EQ(player_->PlayMode(), pmAllRepeat);
  model_->SetLoopStatus("Sometimes");  // not an MPRIS value: unchanged
  EXPECT_EQ(player_->PlayMode(), pmAllRepeat);
  model_->SetShuffle(true);
  EXPECT_EQ(player_->PlayMode(), pmRandom);
  model_->SetShuffle(false);
  EXPECT_EQ(player_->PlayMode(), pmAll);

  model_->SetVolume(0.5);
  EXPECT_EQ(sdGetTotalVolume(), 512);
  EXPECT_EQ(MainINI.SystemConfig.TotalVolume, 512);
  EXPECT_DOUBLE_EQ(model_->Volume(), 0.5);
  model_->SetVolume(100.0);
  EXPECT_EQ(sdGetTotalVolume(), kTotalVolumeMax);
  model_->SetVolume(-1.0);
  EXPECT_EQ(sdGetTotalVolume(), 0);
}

TEST_F(MprisModelTest, SeekMovesThePositionAndForeignTrackIdsAreIgnored) {
  PlayRow("a.mdx");
  RenderBlocks(5);
  const int64_t before = model_->PositionUs();
  ASSERT_GT(before, 0);
  model_->Seek(-before - 5000000);  // before the start: the start
  RenderBlocks(1);
  EXPECT_LT(model_->PositionUs(), before);
  const int64_t atStart = model_->PositionUs();
  model_->SetPosition("/not/the/song", 5000000);
  RenderBlocks(1);
  EXPECT_LT(model_->PositionUs(), atStart + 2000000);
  model_->SetPosition(model_->Metadata().TrackId, 5000000);
  RenderBlocks(1);
  EXPECT_GE(model_->PositionUs(), 4900000);
}

}  // namespace
}  // namespace hibiki::test

// A title made of a tag's fields shows without the empty ones at its end; fields
// inside and the title's own text stay as they are.
TEST(MediaTitle, EmptyTrailingFieldsAreLeftOut) {
  const struct {
    const char* display;
    const char* media;
  } cases[] = {
      {"フィールド|||", "フィールド"},
      {"Title|Game||", "Title|Game"},
      {"PMD ver4.8r Sample|M.Kajihara|", "PMD ver4.8r Sample|M.Kajihara"},
      {"A||B", "A||B"},
      {"Plain title", "Plain title"},
      {"| | |", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hibiki::TPlayControl::WithoutEmptyTrailingFields(c.display), c.media) << c.display;
}
