// SPDX-License-Identifier: GPL-3.0-or-later
// A playlist in the file list: its rows with the catalog's titles, the titles it
// still lacks read and kept, and the list saved as M3U8 and read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ArchiveBuilder.h"
#include "TempDataFolder.h"
#include "drivers/gFileInfo.h"
#include "engine/output/PlayerWindow.h"
#include "files/Catalog.h"
#include "files/CurrentFiles.h"
#include "files/MainFileCtl.h"
#include "files/Playlist.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Lists a playlist as if it were a folder and checks the rows, titles, messages and saved files
// that result. The fixture writes three songs and a playlist to a temporary folder and runs a real
// TMainFileCtl over a plain grid, a catalog and a player that records the paths it is given. Tests
// hand List a path with a trailing slash, then read the rows from files_ and the messages from
// host_. The catalog lasts for the whole test, so earlier listings decide how many titles a later
// one must read.
class NoPlayer final : public IFilePlayer {
 public:
  void PlayFile(const std::string& path) override { played.push_back(path); }
  std::string PlayingPath() const override { return {}; }
  std::vector<std::string> played;
};

class PlaylistListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsToDefaults();
    SetFileInfoServices({});
    host_.SetQuiet(true);
    catalog_.Init(temp_.File("Catalog"));
    catalog_.SetKeyFunction([](const std::string&) { return 7; });
    list_ = std::make_unique<TMainFileCtl>(
        TFileListParts{host_, files_, catalog_, player_, online_, nullptr, &window_, {{"/", "root"}}});
    list_->SetDriverAvailable([](DriverMode mode) { return mode == dmKagura; });
    // Each song holds just its title, CR LF and 0x1A, so the title shown later must be the second
    // string of the pair.
    for (const auto& [name, title] : {std::pair{"music/a.mdx", "Ay"}, std::pair{"music/sub/b.mdx", "Bee"},
                                      std::pair{"other/c.mdx", "Cee"}}) {
      fs::create_directories(fs::path(temp_.File(name)).parent_path());
      std::ofstream(temp_.File(name), std::ios::binary) << title << "\r\n\x1a";
    }
    // The entries are out of name order and the middle one is absolute, so the rows reveal any
    // sorting or rewriting of names.
    std::ofstream(temp_.File("music/best.m3u8"))
        << "sub/b.mdx\n" << temp_.File("other/c.mdx") << "\na.mdx\n";
  }
  // The order matters: the path selects the folder, the refresh builds its rows, and the titles
  // are then filled into those rows.
  void List(const std::string& folder) {
    list_->SetCurrentPath(folder);
    list_->RefreshList();
    list_->FillAllTitles();
  }
  // Leaves out rows that are not files and joins name and title, so one comparison covers order,
  // names and titles.
  std::vector<std::string> Songs() const {
    std::vector<std::string> rows;
    for (const TFilesItem& r : files_.Rows())
      if (r.Kind == fkFile) rows.push_back(r.Name + "=" + r.Title);
    return rows;
  }

  // Members are built in this order and destroyed in reverse: grid_ must precede files_, host_
  // must precede catalog_ and online_, and list_ goes first while the parts handed to it still
  // exist.
  testing::TempDataFolder temp_;
  PlainUiHost host_;
  TPlainFileGrid grid_{10};
  TCurrentFiles files_{grid_};
  TCatalog catalog_{host_};
  NoPlayer player_;
  TUnavailableOnlineFolders online_{host_};
  TPlayerWindowFlags window_;
  std::unique_ptr<TMainFileCtl> list_;
};

TEST_F(PlaylistListTest, RowsTakeTheCatalogsTitlesAndKeepTheOnesRead) {
  List(temp_.File("music/"));
  List(temp_.File("music/sub/"));
  // Taken after both folders are listed, when Ay and Bee are already in the catalog, so the
  // difference counts what the playlist itself adds.
  const int32_t read = list_->TitlesRead();
  List(temp_.File("music/best.m3u8/"));
  const std::string other = temp_.File("other/c.mdx");
  EXPECT_EQ(Songs(), (std::vector<std::string>{"sub/b.mdx=Bee", other + "=Cee", "a.mdx=Ay"}));
  EXPECT_EQ(list_->TitlesRead(), read + 1);  // only the song of a folder never listed
  // The row keeps the relative name; its full path is formed from the folder holding the playlist,
  // not from the playlist's own path.
  EXPECT_EQ(list_->RowPath(files_.FindByName("sub/b.mdx", false, false)), temp_.File("music/sub/b.mdx"));

  // Cee was kept by the first listing, so the counter must stand still this time.
  List(temp_.File("music/best.m3u8/"));
  EXPECT_EQ(Songs(), (std::vector<std::string>{"sub/b.mdx=Bee", other + "=Cee", "a.mdx=Ay"}));
  EXPECT_EQ(list_->TitlesRead(), read + 1);
}

TEST_F(PlaylistListTest, TheListSavedAsM3u8ReadsBackTheSame) {
  List(temp_.File("music/best.m3u8/"));
  const std::vector<TPlaylistEntry> shown = list_->ListAsPlaylist();
  ASSERT_EQ(shown.size(), 3u);
  std::string saved;
  // The name is given without an extension; the path reported back has .m3u8 added.
  ASSERT_TRUE(list_->SaveListAsPlaylist(temp_.File("music/copy"), &saved));
  EXPECT_EQ(saved, temp_.File("music/copy.m3u8"));
  TPlaylist back;
  std::string error;
  ASSERT_TRUE(ReadPlaylist(saved, back, error)) << error;
  EXPECT_EQ(back.Entries, shown);
  EXPECT_TRUE(back.Skipped.empty());

  // A folder's songs save the same way; a list without songs says so.
  List(temp_.File("music/"));
  // Saved outside music/, so the entry must still lead back to the song from another folder.
  ASSERT_TRUE(list_->SaveListAsPlaylist(temp_.File("folder.m3u8")));
  ASSERT_TRUE(ReadPlaylist(temp_.File("folder.m3u8"), back, error)) << error;
  // One entry although back held three before: a read replaces the old contents. The song in
  // music/sub/ is not part of this folder's list.
  EXPECT_EQ(back.Entries, (std::vector<TPlaylistEntry>{{temp_.File("music/a.mdx"), "Ay"}}));
  List(temp_.File("other/none/"));
  // Clears whatever the listing itself may have reported, so the comparison below sees the save's
  // message alone.
  host_.ClearMessages();
  EXPECT_FALSE(list_->SaveListAsPlaylist(temp_.File("empty.m3u8")));
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{TMainFileCtl::kNothingToSaveText});
  EXPECT_FALSE(fs::exists(temp_.File("empty.m3u8")));
}

// The conversion list's songs and the file list's rows save through the same
// rule: online songs are no local files, titles become UTF-8.
TEST(PlaylistEntries, OnlyLocalSongsWithTheirTitles) {
  // The "#:\" path is dropped, and the six title bytes, three double-byte characters in code page
  // 932, come out as UTF-8.
  EXPECT_EQ(LocalPlaylistEntries({{"#:\\set\\a.mdx", "A"}, {"/m/b.mdx", "\x83\x65\x83\x58\x83\x67"}}),
            (std::vector<TPlaylistEntry>{{"/m/b.mdx", "テスト"}}));
}

// Entries may name songs inside archives; one the archive does not hold is missing.
TEST_F(PlaylistListTest, EntriesInsideArchivesAreLookedUpInTheArchive) {
  archive_test::WriteBytes(temp_.File("music/set.zip"),
                           archive_test::StoredZip({{"disk1/a.mdx", archive_test::Bytes("A\r\n\x1a")}}));
  std::ofstream(temp_.File("music/packed.m3u8")) << "set.zip/disk1/a.mdx\nset.zip/disk1/gone.mdx\n";
  TPlaylist playlist;
  std::string error;
  ASSERT_TRUE(ReadPlaylist(temp_.File("music/packed.m3u8"), playlist, error)) << error;
  // The title is empty because the playlist has no #EXTINF line; reading a playlist does not take
  // titles from the songs.
  EXPECT_EQ(playlist.Entries, (std::vector<TPlaylistEntry>{{temp_.File("music/set.zip/disk1/a.mdx"), ""}}));
  EXPECT_EQ(playlist.Skipped, std::vector<std::string>{"missing: set.zip/disk1/gone.mdx"});
}

// Opened as a file (the command line, a drop), a playlist lists its songs and
// plays the first.
TEST_F(PlaylistListTest, OpeningAPlaylistFileListsItAndPlaysItsFirstSong) {
  list_->OpenPath(temp_.File("music/best.m3u8"), false);
  EXPECT_EQ(list_->CurrentPath(), temp_.File("music/best.m3u8/"));
  // b.mdx is first in the playlist though a.mdx sorts before it, so playback follows the entries'
  // order.
  EXPECT_EQ(player_.played, std::vector<std::string>{temp_.File("music/sub/b.mdx")});
  EXPECT_EQ(files_.GetName(files_.PlayingRow()), "sub/b.mdx");
}

TEST_F(PlaylistListTest, AnUnreadablePlaylistListsNothingWithAMessage) {
  // 17 << 20 is 17,825,792 bytes, more than a playlist may hold, so the read fails as a whole and
  // gives no partial list.
  std::ofstream(temp_.File("music/bad.m3u"), std::ios::binary) << std::string(17u << 20, 'x');
  host_.ClearMessages();
  List(temp_.File("music/bad.m3u/"));
  EXPECT_TRUE(Songs().empty());
  EXPECT_EQ(host_.Messages().size(), 1u);
}

}  // namespace
}  // namespace hibiki
