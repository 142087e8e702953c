// SPDX-License-Identifier: GPL-3.0-or-later
// The online client end to end: hibiki-catalog builds a service from song
// folders, a real HTTP server on 127.0.0.1 serves it, and the player lists,
// fetches and plays its songs.

#include <algorithm>

#include "NetworkFixture.h"
#include "drivers/gFileInfo.h"

namespace hibiki::testing {
namespace {

// Compared as a whole with the recorded paths, so the order counts: the configuration comes first
// because it announces the catalog size that decides whether the other three are needed.
const std::vector<std::string> kFirstVisit = {"/soundlake213.cfg", "/catalog.idx.szip",
                                              "/catalog.dat.szip", "/pcmfilelist.dat.szip"};

// Gives these tests a suite name of their own. The last test in the file uses NetworkFixture
// directly and so belongs to a different suite.
class NetworkTest : public NetworkFixture {};

// No server exists here, so neither Serve nor StartSession has set an address. Both listing and
// playing must fail, and the listing leaves the rows empty.
TEST_F(NetworkTest, NothingIsContactedWithoutAServiceAddress) {
  std::vector<TFilesItem> rows;
  EXPECT_FALSE(Net().ListFolder("", rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(Saw(TNetwork::kNoServiceText));
  std::string reason;
  EXPECT_FALSE(Control().PlayFile("#:\\Demo\\02_drums.mdx", reason));
}

TEST_F(NetworkTest, TheFirstVisitMakesFourTransfersAndListsTheRoot) {
  CopyDemoSongs();
  // A folder of this name must stay out of the listing even with a playable song in it: the root
  // below shows Demo alone.
  fs::create_directories(songs_ / "MIDI_ExtraLink");
  fs::copy_file(songs_ / "Demo" / "01_morning.mdx", songs_ / "MIDI_ExtraLink" / "link.mdx");
  BuildService();
  Serve(service_);
  const std::vector<TFilesItem> root = List("");
  EXPECT_EQ(server_->Paths(), kFirstVisit);
  EXPECT_EQ(Names(root), std::vector<std::string>{"Demo"});
  EXPECT_EQ(root[0].Kind, fkFolder);
  for (const char* file : {"catalog.idx", "catalog.dat", "pcmfilelist.dat"})
    EXPECT_TRUE(fs::exists(Cache() / file)) << file;

  // Ready for the rest of the run: a folder lists without another transfer.
  const std::vector<TFilesItem> demo = List("Demo");
  // Still the four transfers of the first visit, as the listing is read from the cached catalog.
  EXPECT_EQ(server_->Paths().size(), 4u);
  // A subfolder has a parent row at both ends, so its first song is at index 1. The sample banks
  // lying in the same folder get no rows.
  EXPECT_EQ(Names(demo), (std::vector<std::string>{"..", "01_morning.mdx", "02_drums.mdx",
                                                   "03_bells.mdx", "04_steps.ovi", ".."}));
  EXPECT_EQ(demo[1].Title, "Morning Street (Hibiki demo 1)");
  EXPECT_EQ(Net().GetOnlineTitle("Demo\\", "02_drums.mdx", false), "Drum Lesson (Hibiki demo 2)");
  // An empty name gives the title of the folder's first song, while an unknown name gives an empty
  // title.
  EXPECT_EQ(Net().GetOnlineTitle("Demo\\", "", false), "Morning Street (Hibiki demo 1)");
  EXPECT_EQ(Net().GetOnlineTitle("Demo\\", "none.mdx", false), "");
}

TEST_F(NetworkTest, ASongAndItsPdxAreFetchedOnceAndPlay) {
  CopyDemoSongs();
  BuildService();
  Serve(service_);
  std::string reason;
  ASSERT_TRUE(Control().PlayFile("#:\\Demo\\02_drums.mdx", reason)) << reason;
  EXPECT_EQ(Control().FileInfo().Title(), "Drum Lesson (Hibiki demo 2)");
  const auto paths = server_->Paths();
  // Four transfers of the first visit, then the song at index 4 and its bank at index 5. The song
  // has to come first because it names the bank.
  ASSERT_EQ(paths.size(), 6u);
  EXPECT_EQ(paths[4], "/Demo/02_drums.mdx.szip");
  EXPECT_EQ(paths[5], "/MXDRV_PDX/hibikidr.pdx.szip");
  // The song is stored under a fixed name, but the bank keeps its own, which is how a later song
  // can find it in the cache.
  EXPECT_TRUE(fs::exists(Cache() / "Music" / "networkdownload.mdx"));
  EXPECT_TRUE(fs::exists(Cache() / "MXDRV_PDX" / "hibikidr.pdx"));
  EXPECT_NE(sdGetDriverInfoText().find("hibikidr.pdx loaded."), std::string::npos);
  const auto requests = server_->Requests();
  // The request for the configuration and the request for the song carry different agents; those
  // in between are not checked.
  EXPECT_EQ(requests[0].UserAgent, "Soundlake");
  EXPECT_EQ(requests[4].UserAgent, "Hibiki/2.60m");

  // The next song shares the bank: only the song is fetched.
  ASSERT_TRUE(Control().PlayFile("#:\\Demo\\03_bells.mdx", reason)) << reason;
  // Six transfers so far plus one song makes seven; a second fetch of the bank would make eight.
  EXPECT_EQ(server_->Paths().size(), 7u);
  EXPECT_EQ(server_->Paths().back(), "/Demo/03_bells.mdx.szip");
  sdStop();
}

// Same course as the MDX test, but an .ovi song takes its .pvi bank from FMPPMD_PCM instead of
// MXDRV_PDX, both on the service and in the cache.
TEST_F(NetworkTest, AnFmpSongAndItsPviAreFetchedAndPlay) {
  CopyDemoSongs();
  BuildService();
  Serve(service_);
  std::string reason;
  ASSERT_TRUE(Control().PlayFile("#:\\Demo\\04_steps.ovi", reason)) << reason;
  const auto paths = server_->Paths();
  ASSERT_EQ(paths.size(), 6u);
  EXPECT_EQ(paths[4], "/Demo/04_steps.ovi.szip");
  EXPECT_EQ(paths[5], "/FMPPMD_PCM/hibikidr.pvi.szip");
  EXPECT_TRUE(fs::exists(Cache() / "FMPPMD_PCM" / "hibikidr.pvi"));
  sdStop();
}

TEST_F(NetworkTest, TheSharedTestSongsPlayOnline) {
  const fs::path shared = HIBIKI_TESTSONGS_DIR;
  if (!fs::is_directory(shared / "mdx")) GTEST_SKIP() << "no shared test songs";
  // Without the recursive option, fs::copy takes only the files directly in the folder, not those
  // in subfolders.
  fs::copy(shared / "mdx", songs_ / "mdx");
  if (fs::is_directory(shared / "pmd")) fs::copy(shared / "pmd", songs_ / "pmd");
  if (fs::is_directory(shared / "spc")) fs::copy(shared / "spc", songs_ / "spc");
  BuildService();
  Serve(service_);
  std::vector<TFilesItem> rows = List("mdx");
  // The two parent rows are always there, so more than two rows means at least one song was
  // listed.
  ASSERT_GT(rows.size(), 2u);
  int played = 0;
  for (const char* folder : {"mdx", "pmd", "spc"}) {
    rows = List(folder);
    for (const TFilesItem& row : rows) {
      if (row.Kind != fkFile) continue;
      std::string reason;
      EXPECT_TRUE(Control().PlayFile(std::string("#:\\") + folder + "\\" + row.Name, reason))
          << reason;
      ++played;
    }
  }
  // Without this, the loop would also pass if the folders listed no songs at all.
  EXPECT_GT(played, 10);
  // Banks of the MDX songs came along with them.
  EXPECT_TRUE(fs::exists(Cache() / "MXDRV_PDX" / "SONIC1.PDX") ||
              fs::exists(Cache() / "MXDRV_PDX" / "sonic1.pdx"));
  sdStop();
}

TEST_F(NetworkTest, AStaleCatalogIsFetchedAgain) {
  CopyDemoSongs();
  BuildService();
  Serve(service_);
  List("");
  // A cached catalog one byte longer than the service announces is stale.
  { std::ofstream(Cache() / "catalog.dat", std::ios::binary | std::ios::app).put('x'); }
  // A search list belongs to the catalog it was built from, so it must disappear together with the
  // stale one.
  WriteText(Cache() / "catalog.seek", "s");
  // A client that is ready does not look at the configuration again, so only a new session
  // compares the cached size with the announced one.
  StartSession();
  server_->ClearRequests();
  host_.ClearMessages();
  List("");
  EXPECT_TRUE(Saw("ネットワークキャッシュが更新されました。"));
  EXPECT_EQ(server_->Paths(), kFirstVisit);
  EXPECT_FALSE(fs::exists(Cache() / "catalog.seek"));

  // A current catalog is kept; a search list of one byte is deleted all the same.
  WriteText(Cache() / "catalog.seek", "s");
  StartSession();
  server_->ClearRequests();
  host_.ClearMessages();
  List("");
  // The announced size equals the cached one this time, so the visit ends after the configuration.
  EXPECT_EQ(server_->Paths(), std::vector<std::string>{"/soundlake213.cfg"});
  EXPECT_FALSE(Saw("ネットワークキャッシュが更新されました。"));
  EXPECT_FALSE(fs::exists(Cache() / "catalog.seek"));
}

TEST_F(NetworkTest, AMissingPdxIsSkippedAFailingOneStopsThePlay) {
  CopyDemoSongs();
  BuildService();
  // Only the packed bank is removed. The sample list was built before and still names it, so the
  // client asks for it and gets a 404.
  fs::remove(service_ / "MXDRV_PDX" / "hibikidr.pdx.szip");
  Serve(service_);
  std::string reason;
  EXPECT_TRUE(Control().PlayFile("#:\\Demo\\02_drums.mdx", reason)) << reason;
  EXPECT_FALSE(Saw("PDXダウンロード失敗"));
  EXPECT_FALSE(fs::exists(Cache() / "MXDRV_PDX" / "hibikidr.pdx"));
  EXPECT_FALSE(fs::exists(root_ / THTTPSocket::kLogFileName));  // a 404 is not logged

  // Answers 500 for banks only; nullopt leaves every other path to the served folder. The bank
  // never reached the cache, so the second play asks for it again.
  server_->SetHandler([](const std::string& path) -> std::optional<TTestResponse> {
    if (path.find("/MXDRV_PDX/") == 0) return TTestResponse{500, "busy"};
    return std::nullopt;
  });
  EXPECT_FALSE(Control().PlayFile("#:\\Demo\\02_drums.mdx", reason));
  EXPECT_TRUE(Saw("PDXダウンロード失敗"));
  EXPECT_TRUE(fs::exists(root_ / THTTPSocket::kLogFileName));
}

TEST_F(NetworkTest, AConfigurationThatDoesNotComeLeavesTheClientNotReady) {
  // The served folder exists but is empty, so the very first transfer, the configuration, fails.
  fs::create_directories(service_);
  Serve(service_);
  std::vector<TFilesItem> rows;
  EXPECT_FALSE(Net().ListFolder("", rows));
  EXPECT_TRUE(Saw(TNetwork::kConfigFailedText));
  EXPECT_FALSE(Net().Ready());
  // The next use tries again.
  CopyDemoSongs();
  // The server already points at this folder, so files built now are found by the second try
  // without another Serve.
  BuildService();
  EXPECT_TRUE(Net().ListFolder("", rows));
}

TEST_F(NetworkTest, ACatalogFileThatDoesNotComeIsReported) {
  CopyDemoSongs();
  BuildService();
  // One missing file of the four is enough to fail the visit, even though the catalog itself can
  // be fetched.
  fs::remove(service_ / "pcmfilelist.dat.szip");
  Serve(service_);
  std::vector<TFilesItem> rows;
  EXPECT_FALSE(Net().ListFolder("", rows));
  EXPECT_TRUE(Saw(TNetwork::kCatalogFailedText));
}

TEST_F(NetworkTest, RunningTheToolAgainWritesOnlyWhatChanged) {
  CopyDemoSongs();
  std::string output;
  ASSERT_TRUE(RunCatalogTool(songs_, service_, &output)) << output;
  // Ten files are four songs, two sample banks and the four files of a first visit. The two
  // folders are the root and Demo.
  EXPECT_NE(
      output.find("4 songs in 2 folders, 2 sample files; 10 files written, 0 unchanged, 0 removed"),
      std::string::npos)
      << output;
  ASSERT_TRUE(RunCatalogTool(songs_, service_, &output)) << output;
  EXPECT_NE(output.find("0 files written, 10 unchanged, 0 removed"), std::string::npos) << output;
  fs::remove(songs_ / "Demo" / "03_bells.mdx");
  ASSERT_TRUE(RunCatalogTool(songs_, service_, &output)) << output;
  // The catalog, its data and the configuration change; the bells are gone.
  EXPECT_NE(output.find("3 files written, 6 unchanged, 1 removed"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(service_ / "Demo" / "03_bells.mdx.szip"));
}

}  // namespace
}  // namespace hibiki::testing

namespace hibiki::testing {
namespace {

TEST_F(NetworkFixture, AnotherServiceStartsTheCacheAfresh) {
  CopyDemoSongs();
  BuildService();
  Serve(service_);
  std::string reason;
  ASSERT_TRUE(Control().PlayFile("#:\\Demo\\02_drums.mdx", reason)) << reason;
  EXPECT_TRUE(fs::exists(Cache() / "MXDRV_PDX" / "hibikidr.pdx"));
  sdStop();
  // The same files at another address: everything is fetched again from there.
  TTestHttpServer other(service_.string());
  // The cache belongs to the address, not to the content: even identical files count as another
  // service's.
  MainINI.SystemConfig.SoundlakeServiceURL = other.Url();
  std::vector<TFilesItem> rows;
  EXPECT_TRUE(Net().ListFolder("", rows));
  EXPECT_EQ(other.Paths(), kFirstVisit);
  // The bank from the first service is gone, and listing alone does not fetch it again.
  EXPECT_FALSE(fs::exists(Cache() / "MXDRV_PDX" / "hibikidr.pdx"));
  // The second server ends with this test body, before TearDown runs, so the address goes back to
  // the one that is still alive.
  MainINI.SystemConfig.SoundlakeServiceURL = server_->Url();
}

}  // namespace
}  // namespace hibiki::testing
