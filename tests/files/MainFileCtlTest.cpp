// SPDX-License-Identifier: GPL-3.0-or-later
// The file list's navigation over a real folder tree: listing order, which files
// are shown, the background title reader with the catalog, moving between
// folders and drives, typed names and links, and the copy and convert commands.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "TempDataFolder.h"
#include "drivers/gFileInfo.h"
#include "engine/output/PlayerWindow.h"
#include "files/Catalog.h"
#include "files/CurrentFiles.h"
#include "files/MainFileCtl.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

class FakePlayer final : public IFilePlayer {
 public:
  void PlayFile(const std::string& path) override { played.push_back(path); }
  std::string PlayingPath() const override { return playing; }
  std::vector<std::string> played;
  std::string playing;
};

// Answers from a map whose keys are online paths without the "#:\" in front and the backslash at
// the end: "#:\a\b\" is looked up as "a\b" and the online root as "". An unknown folder returns
// false and leaves the rows alone.
class FakeOnline final : public IOnlineFolders {
 public:
  bool ListFolder(const std::string& folder, std::vector<TFilesItem>& rows) override {
    // Noted before the lookup, so a request that fails is counted as well.
    requests.push_back(folder);
    auto it = folders.find(folder);
    if (it == folders.end()) return false;
    rows = it->second;
    return true;
  }
  std::map<std::string, std::vector<TFilesItem>> folders;
  std::vector<std::string> requests;
};

// Takes entries whether open or not, so it is the controller's own check that keeps them out while
// the converter is closed.
class FakeConverter final : public IConverterSink {
 public:
  bool IsOpen() const override { return open; }
  void Add(const TConvertEntry& entry) override {
    entries.push_back(entry.Path + "|" + entry.Title);
  }
  bool open = false;
  std::vector<std::string> entries;
};

class MainFileCtlTest : public ::testing::Test {
 protected:
  // Settings and file info services outlive a single test, so they are put back before the
  // controller is built. The fixed key places every folder on one volume, and the catalog lies in
  // the temporary folder beside the music.
  void SetUp() override {
    ResetSettingsToDefaults();
    SetFileInfoServices({});
    host_.SetQuiet(true);
    catalog_.Init(temp_.File("Catalog"));
    catalog_.SetKeyFunction([](const std::string&) { return 7; });
    music_ = temp_.File("music") + "/";
    // The drives are one that exists, one that does not, and the online one, so that changing
    // drives can be tested for each outcome.
    list_ =
        std::make_unique<TMainFileCtl>(TFileListParts{host_,
                                                      files_,
                                                      catalog_,
                                                      player_,
                                                      online_,
                                                      &converter_,
                                                      &window_,
                                                      {{"/", "root drive"},
                                                       {"/no/such/drive/", "gone"},
                                                       {"#:\\", "Soundlake ________ no analyze"}}});
    // Reads the member at each call, so a test can make a driver appear after the setup. With
    // dmPMD missing at first, PMD songs are left out of the listing.
    list_->SetDriverAvailable([this](DriverMode mode) { return mode != missingDriver_; });
  }

  // Folders end with "/"; files get an MDX title line.
  void Make(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Parent folders are created as needed, so the entries may come in any order. A file consists
    // of its title line alone, and an empty title gives an empty line.
    for (const auto& [path, title] : entries) {
      const std::string full = temp_.File(path);
      if (full.back() == '/') {
        fs::create_directories(full);
      } else {
        fs::create_directories(fs::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << title << "\r\n\x1a";
      }
    }
  }
  void List(const std::string& path) {
    // The path is set first because the refresh lists whatever folder is current.
    list_->SetCurrentPath(path);
    list_->RefreshList();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TFilesItem& r : files_.Rows()) names.push_back(r.Name);
    return names;
  }
  // Skips folders and drives, so an index here counts files, not grid rows: with ".." in row 0,
  // the file in row 8 is titles[7].
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const TFilesItem& r : files_.Rows())
      if (r.Kind == fkFile) titles.push_back(r.Title);
    return titles;
  }
  std::string Cursor() const { return files_.GetName(files_.CursorRow()); }

  testing::TempDataFolder temp_;
  PlainUiHost host_;
  TPlainFileGrid grid_{10};
  // The grid must be declared before the rows that refer to it, and list_ after the parts it is
  // given, since members are destroyed in reverse order.
  TCurrentFiles files_{grid_};
  TCatalog catalog_{host_};
  FakePlayer player_;
  FakeOnline online_;
  FakeConverter converter_;
  TPlayerWindowFlags window_;
  DriverMode missingDriver_ = dmPMD;
  std::unique_ptr<TMainFileCtl> list_;
  std::string music_;
};

TEST_F(MainFileCtlTest, ListsFoldersThenFilesThenTheFirstRowAgainThenDrives) {
  Make({{"music/Zeta/", ""},
        {"music/abc/", ""},
        {"music/1990/", ""},
        {"music/_old/", ""},
        {"music/System Volume Information/", ""},
        {"music/RECYCLER/", ""},
        {"music/.hidden/", ""},
        {"music/b.mdx", "B"},
        {"music/a.MDX", "A"},
        {"music/c.m", "PMD"},
        {"music/x.txt", ""}});
  // Folders starting with "_" come first, then the others without regard to letter case, so "abc"
  // stands before "Zeta". The two system folders, the text file and the PMD song are missing. Row
  // 8 repeats ".." below the files, and the drives follow without a check that they exist.
  List(music_);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"..", "_old", ".hidden", "1990", "abc", "Zeta", "a.MDX",
                                      "b.mdx", "..", "/", "/no/such/drive/", "#:\\"}));
  EXPECT_EQ(files_.GetKind(0), fkFolder);
  EXPECT_EQ(files_.GetKind(6), fkFile);
  EXPECT_EQ(files_.GetKind(8), fkFolder);
  EXPECT_EQ(files_.GetKind(9), fkDrive);
  EXPECT_EQ(files_.GetRow(9).Title, "root drive");
  EXPECT_EQ(files_.CursorRow(), 0);
  EXPECT_TRUE(list_->TitlesPending());

  missingDriver_ = dmUnknown;  // the PMD driver is there now
  List(music_);
  EXPECT_EQ(files_.GetName(8), "c.m");

  Make({{"under/_b/", ""}, {"under/_A/", ""}});
  // The path gets its closing separator. With no files in the folder there is no second ".." row
  // before the drives.
  List(temp_.File("under"));
  EXPECT_EQ(list_->CurrentPath(), temp_.File("under") + "/");
  EXPECT_EQ(Names(), (std::vector<std::string>{"..", "_A", "_b", "/", "/no/such/drive/", "#:\\"}));
}

TEST_F(MainFileCtlTest, OnlyPlayableFilesAreListedAndTheRootHasNoParentRow) {
  // Both songs need the PMD driver, which is missing, so the folder lists as if it held only
  // "sub".
  Make({{"pmd/x.m", "P"}, {"pmd/y.M2", "P"}, {"pmd/sub/", ""}});
  List(temp_.File("pmd"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"..", "sub", "/", "/no/such/drive/", "#:\\"}));
  List("/");
  // This is the machine's real root, whose content is unknown, so the checks go no further than
  // the first row.
  ASSERT_GT(files_.RowCount(), 0);
  EXPECT_NE(files_.GetName(0), "..");
  EXPECT_EQ(files_.GetKind(0), fkFolder);
  EXPECT_TRUE(list_->CurrentPath() == "/");
}

TEST_F(MainFileCtlTest, TitlesAreReadTwoPerTickFromSevenRowsAboveTheCursorThenStored) {
  std::vector<std::pair<std::string, std::string>> songs;
  // The two-digit numbers keep the names in counting order, so file i lands in row i + 1. The raw
  // titles carry blanks and an escape sequence that the shown title must lose.
  for (int i = 0; i < 20; ++i) {
    char n[8];
    std::snprintf(n, sizeof n, "%02d", i);
    songs.push_back({std::string("music/f") + n + ".mdx", std::string(" Title\x1b[31m ") + n});
  }
  Make(songs);
  List(music_);  // row 0 "..", rows 1..20 the files
  // Reading starts seven rows above the cursor: 15 - 7 = 8, so the first tick fills rows 8 and 9.
  files_.SelectRow(15);
  list_->FillTitles();
  std::vector<std::string> titles = Titles();
  for (int i = 0; i < 20; ++i) {
    const int row = i + 1;
    EXPECT_EQ(!titles[static_cast<size_t>(i)].empty(), row == 8 || row == 9) << row;
  }
  EXPECT_EQ(titles[7], "Title 07");  // the display title: escape sequence gone
  EXPECT_TRUE(list_->TitlesPending());

  // Held off while a song starts.
  window_.playStarting = true;
  list_->FillTitles();
  EXPECT_EQ(list_->TitlesRead(), 2);
  window_.playStarting = false;

  // 19 - 7 = 12, so two ticks fill rows 12 to 15. The rows passed over stay empty until the reader
  // has reached the end and begins again at the top.
  files_.SelectRow(19);  // from row 12 to the end, then from the top
  list_->FillTitles();
  list_->FillTitles();
  titles = Titles();
  for (int row : {12, 13, 14, 15})
    EXPECT_FALSE(titles[static_cast<size_t>(row - 1)].empty()) << row;
  EXPECT_TRUE(titles[10].empty());  // row 11 comes after the end of the list
  EXPECT_TRUE(titles[0].empty());
  // Reads the remaining titles in one go. The count ends at 20, so the six rows filled earlier are
  // not read twice, and the folder is stored as one record, under its path without the closing
  // separator.
  list_->FillAllTitles();
  EXPECT_FALSE(list_->TitlesPending());
  EXPECT_FALSE(list_->CatalogDirty());
  EXPECT_EQ(list_->TitlesRead(), 20);
  ASSERT_EQ(catalog_.Items().size(), 1u);
  EXPECT_EQ(catalog_.Items()[0].Folder, temp_.File("music"));

  // The second listing has every title at once and stores nothing.
  List(music_);
  EXPECT_EQ(Titles()[19], "Title 19");
  // The tick finds nothing to read and just ends the pending state. The count runs on over
  // listings, so 20 means that no file was opened again.
  list_->FillTitles();
  EXPECT_FALSE(list_->TitlesPending());
  EXPECT_EQ(list_->TitlesRead(), 20);
  EXPECT_EQ(catalog_.Items().size(), 1u);

  // A file gone since: the folder is stored again, without reading a title.
  fs::remove(music_ + "f19.mdx");
  List(music_);
  // The stored record still names f19.mdx, and that alone makes the folder due for storing. The
  // new record is appended and the old one marked invalid.
  EXPECT_TRUE(list_->CatalogDirty());
  list_->FillAllTitles();
  EXPECT_EQ(list_->TitlesRead(), 20);
  ASSERT_EQ(catalog_.Items().size(), 2u);
  EXPECT_TRUE(catalog_.Items()[0].Invalid());
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(MainFileCtlTest, TheFileGridTimerReadsTheTitles) {
  Make({{"music/a.mdx", "A"}, {"music/b.mdx", "B"}, {"music/c:d.mdx", ""}});
  List(music_);
  // No tick is made by hand here: running the host lets the timer do the reading. The file without
  // a title gets its name in brackets, and the colon in that name must not be taken for a drive.
  ASSERT_TRUE(host_.RunUntil([&] { return !list_->TitlesPending(); }, 5000));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B", "[c:d.mdx]"}));
  EXPECT_EQ(catalog_.Items().size(), 1u);
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(MainFileCtlTest, GoingUpFromOnlineFoldersPutsTheCursorOnTheFolderLeft) {
  online_.folders["a\\b"] = {{fkFolder, "..", ""}, {fkFile, "s.mdx", "Song"}};
  // "x" stands before "b", so the cursor must be placed by name and not simply on the first
  // folder.
  online_.folders["a"] = {{fkFolder, "..", ""}, {fkFolder, "x", ""}, {fkFolder, "b", ""}};
  online_.folders[""] = {{fkFolder, "a", ""}};
  List("#:\\a\\b\\");
  EXPECT_EQ(online_.requests.back(), "a\\b");
  EXPECT_EQ(Titles(), std::vector<std::string>{"Song"});
  list_->FillTitles();  // online rows carry their titles already
  EXPECT_FALSE(list_->TitlesPending());
  EXPECT_EQ(list_->TitlesRead(), 0);

  list_->GoParentFolder();
  EXPECT_EQ(list_->CurrentPath(), "#:\\a\\");
  EXPECT_EQ(online_.requests.back(), "a");
  EXPECT_EQ(Cursor(), "b");
  // Slot 27 belongs to the online drive, and it follows each move, so the drive remembers the
  // parent now.
  EXPECT_EQ(list_->DrivePaths()[27], "#:\\a\\");

  list_->EnterFolder("..");
  EXPECT_EQ(list_->CurrentPath(), "#:\\");
  EXPECT_EQ(online_.requests.back(), "");
  EXPECT_EQ(Cursor(), "a");
  // An unchanged number of requests shows that the root was not even listed again.
  const size_t requests = online_.requests.size();
  list_->GoParentFolder();  // the online root has no parent
  EXPECT_EQ(list_->CurrentPath(), "#:\\");
  EXPECT_EQ(online_.requests.size(), requests);

  List("/");
  list_->GoParentFolder();
  EXPECT_EQ(list_->CurrentPath(), "/");
}

TEST_F(MainFileCtlTest, AnUnavailableOnlineCatalogListsTheDrivesOnly) {
  // A second controller on the same rows, with no converter and no window flags, so both pointers
  // may be null.
  TUnavailableOnlineFolders unavailable(host_);
  TMainFileCtl list(TFileListParts{host_,
                                   files_,
                                   catalog_,
                                   player_,
                                   unavailable,
                                   nullptr,
                                   nullptr,
                                   {{"/", "root"}, {"#:\\", "Soundlake"}}});
  // The path changes although the listing fails. The drive rows are still there, which leaves the
  // user a way back, and the reason is told once.
  list.ChangeDrive("#:\\");
  EXPECT_EQ(list.CurrentPath(), "#:\\");
  EXPECT_EQ(Names(), (std::vector<std::string>{"/", "#:\\"}));
  EXPECT_EQ(host_.Messages(),
            std::vector<std::string>{TUnavailableOnlineFolders::kUnavailableText});
}

TEST_F(MainFileCtlTest, EnteringFoldersAndChangingDrivesRememberTheFolders) {
  Make({{"music/abc/x.mdx", "X"}, {"music/def/", ""}});
  List(music_);
  list_->EnterFolder("abc");
  EXPECT_EQ(list_->CurrentPath(), music_ + "abc/");
  EXPECT_EQ(Names()[1], "x.mdx");
  // A name is accepted if it is a folder in the current one, or "..". The folder that "../def"
  // leads to does exist, so it is refused for being a path and not for being absent.
  for (const char* bad : {"nope", "../def", "", "."}) {
    list_->EnterFolder(bad);
    EXPECT_EQ(list_->CurrentPath(), music_ + "abc/") << bad;
  }
  list_->EnterFolder("..");
  EXPECT_EQ(list_->CurrentPath(), music_);
  EXPECT_EQ(Cursor(), "abc");
  // Every local folder here is on drive "/", the first letter's slot.
  EXPECT_EQ(list_->DriveSlot(music_), 1u);
  EXPECT_EQ(list_->DrivePaths()[1], music_);

  List("#:\\");
  list_->ChangeDrive("/");
  EXPECT_EQ(list_->CurrentPath(), music_);  // the remembered folder of "/"
  // A drive that cannot be opened leaves the current folder as it was and gives a message.
  list_->ChangeDrive("/no/such/drive/");
  EXPECT_EQ(list_->CurrentPath(), music_);
  EXPECT_EQ(host_.Messages().back(), TMainFileCtl::kNoLogicalDriveText);

  fs::remove_all(music_);
  List("#:\\");
  list_->ChangeDrive("/");  // a remembered folder that is gone: the root itself
  EXPECT_EQ(list_->CurrentPath(), "/");

  // The settings count drives from 0 and DrivePaths() from 1, so the online drive is 26 here and
  // 27 there. Setting a path adds the closing separator, as the exported "#:\r\" shows.
  MainINI.CurrentPath.drvPerDrive[26] = "#:\\q\\";
  list_->ImportDrivePaths();
  EXPECT_EQ(list_->GetDrivePath("#:\\"), "#:\\q\\");
  list_->SetDrivePath("#:\\r");
  list_->ExportDrivePaths();
  EXPECT_EQ(MainINI.CurrentPath.drvPerDrive[26], "#:\\r\\");
}

TEST_F(MainFileCtlTest, TypedNamesAndLinksOpenTheFilesTheyName) {
  // Links become online paths with their escapes decoded, and the name is cut behind a known
  // extension: "a.mdxyz" gives "a.mdx", and a quote and what follows it are dropped. The dot in
  // "dir.v2" does not end the name. Text before ":\" is dropped unless it is a drive letter. A
  // link that climbs with "..", one without an extension and text without a drive play nothing,
  // shown by an empty expectation.
  struct Case {
    std::string text, played;
  } cases[] = {
      {"snlk:///folder/song.mdx", "#:\\folder\\song.mdx"},
      {"snlk:///folder/song.mdx\" title=\"x.y", "#:\\folder\\song.mdx"},
      {"snlk:///a%20b/c%231.mdx", "#:\\a b\\c#1.mdx"},
      {"snlk:///dir.v2/song.m2 ", "#:\\dir.v2\\song.m2"},
      {"x:\\music\\a.mdx   ", "x:\\music\\a.mdx"},
      {"C:\\music\\a.mdxyz", "C:\\music\\a.mdx"},
      {"see :\\f\\s.spc", "#:\\f\\s.spc"},
      {"snlk:///../../etc/passwd.mdx", ""},
      {"snlk:///no-extension", ""},
      {"just words", ""},
  };
  for (const Case& c : cases) {
    player_.played.clear();
    list_->OpenTypedName(c.text);
    EXPECT_EQ(player_.played,
              c.played.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.played})
        << c.text;
  }
  // Left by the last case, which has no drive part.
  EXPECT_EQ(host_.Messages().back(), TMainFileCtl::kNoDrivePartText);

  // A typed folder lists it; a typed local file plays and gets the cursor.
  Make({{"music/a.mdx", "A"}, {"music/b.mdx", "B"}});
  player_.played.clear();
  list_->OpenTypedName("  " + music_ + "b.mdx  ");
  EXPECT_EQ(player_.played, std::vector<std::string>{music_ + "b.mdx"});
  EXPECT_EQ(list_->CurrentPath(), music_);
  EXPECT_EQ(Cursor(), "b.mdx");
  EXPECT_EQ(files_.PlayingRow(), files_.CursorRow());
  list_->OpenTypedName(temp_.File("music"));
  EXPECT_EQ(list_->CurrentPath(), music_);

  // The dialog starts with the playing song's path; Cancel does nothing.
  player_.played.clear();
  player_.playing = music_ + "a.mdx";
  list_->OpenByName(std::nullopt);
  EXPECT_EQ(player_.played, std::vector<std::string>{music_ + "a.mdx"});
  // The count below stays at 1, so the cancelled name did not reach the player.
  host_.SetConfirmAnswer(Confirm::Cancel);
  list_->OpenByName(std::string("snlk:///x/y.mdx"));
  EXPECT_EQ(player_.played.size(), 1u);
}

TEST_F(MainFileCtlTest, OpenPathMarksThePlayingRowAndMovesTheCursorOnlyWhenAsked) {
  Make({{"music/a.mdx", "A"}, {"music/b.mdx", "B"}});
  list_->OpenPath(music_ + "b.mdx", false);  // another folder: the cursor follows
  EXPECT_EQ(Cursor(), "b.mdx");
  // Row 2 is b.mdx, so the cursor and the song opened next are in different rows.
  files_.SelectRow(2);
  list_->OpenPath(music_ + "a.mdx", false);  // same folder: only marked
  EXPECT_EQ(Cursor(), "b.mdx");
  EXPECT_EQ(files_.GetName(files_.PlayingRow()), "a.mdx");
  files_.SelectRow(0);
  // The text from "|" on is a comment and not part of the name, and a name without a folder is
  // looked up in the current one.
  list_->OpenPath("a.mdx|with a comment", false);  // relative to the current folder
  EXPECT_EQ(Cursor(), "..");
  EXPECT_EQ(player_.played.back(), music_ + "a.mdx");
  // The leading "!" is dropped as well.
  list_->OpenPath("!b.mdx", true);
  EXPECT_EQ(Cursor(), "b.mdx");
}

TEST_F(MainFileCtlTest, ResolvingRepairsDoubledSeparatorsAndTidiesLocalPaths) {
  List("/tmp/");
  EXPECT_EQ(list_->ResolvePath("a.mdx | x"), "/tmp/a.mdx");
  EXPECT_EQ(list_->ResolvePath("/music//x/../y.mdx"), "/music/y.mdx");
  EXPECT_EQ(list_->ResolvePath("/music/sub/"), "/music/sub/");
  EXPECT_EQ(list_->ResolvePath("   "), "");
  host_.ClearMessages();
  // The doubled separator is repaired, and the path as it came in is reported to the host.
  EXPECT_EQ(list_->ResolvePath("#:\\\\x\\s.mdx"), "#:\\x\\s.mdx");
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{"Hibiki DebugMessage\n#:\\\\x\\s.mdx"});
  host_.ClearMessages();
  // A drive that cannot be resolved gives an empty path and a message naming the call, while a
  // plain local path comes back unchanged.
  EXPECT_EQ(list_->GetTruePathFromVirtualPath("3:\\x\\"), "");
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{"GetTruePathFromVirtualPath(3:\\x\\)"});
  EXPECT_EQ(list_->GetTruePathFromVirtualPath("/a/b"), "/a/b");
}

TEST_F(MainFileCtlTest, CopyingNamesTitlesAndLinks) {
  Make({{"music/a.mdx", "Title A"}});
  List(music_);
  host_.SetClipboardText("before", "");
  struct Case {
    int cursor;
    // The rows are "..", a.mdx, the repeated ".." and then the drives, so row 0 is a folder and
    // row 3 a drive. Neither may touch the clipboard.
    const char* message;
  } wrongRows[] = {{0, TMainFileCtl::kOnFolderText}, {3, TMainFileCtl::kOnDriveText}};
  for (const Case& c : wrongRows) {
    files_.SelectRow(c.cursor);
    list_->CopyFileText(TCopySource::Cursor, true, false, false, false);
    EXPECT_EQ(host_.Messages().back(), c.message);
  }
  // Nothing is playing yet, so there is no file to copy from.
  list_->CopyFileText(TCopySource::Playing, true, false, false, false);
  EXPECT_EQ(host_.Messages().back(), TMainFileCtl::kNoFileInfoText);
  EXPECT_EQ(host_.ClipboardText(), "before");

  files_.SelectRow(1);
  // The flags after the source choose the path, the title, an HTML anchor and a link. No tick has
  // filled this row's title, yet the copy contains it.
  list_->CopyFileText(TCopySource::Cursor, true, true, false, false);
  EXPECT_EQ(host_.ClipboardText(), music_ + "a.mdx / Title A");
  list_->CopyFileText(TCopySource::Cursor, false, true, true, false);
  EXPECT_EQ(host_.ClipboardText(), "<A HREF=\"" + music_ + "a.mdx\">Title A</A>");
  // Links exist for online songs; a local file is refused with a message.
  list_->CopyFileText(TCopySource::Cursor, true, false, false, true);
  EXPECT_EQ(host_.Messages().back(), TMainFileCtl::kLinkOnlyText);

  // In the link the blank becomes %20 and "#" becomes %23, while the title part keeps the plain
  // name "c#1.mdx" because no title is known.
  player_.playing = "#:\\a b\\c#1.mdx";
  list_->CopyFileText(TCopySource::Playing, true, false, false, true);
  EXPECT_EQ(host_.ClipboardText(), "snlk:///a%20b/c%231.mdx");
  list_->CopyFileText(TCopySource::Playing, true, true, true, true);
  EXPECT_EQ(host_.ClipboardText(),
            "<A HREF=\"snlk:///a%20b/c%231.mdx\">snlk:///a%20b/c%231.mdx / no title - c#1.mdx</A>");
  // What was copied opens the same file again.
  list_->OpenTypedName("snlk:///a%20b/c%231.mdx");
  EXPECT_EQ(player_.played.back(), "#:\\a b\\c#1.mdx");
}

TEST_F(MainFileCtlTest, SendingToTheConverterHandsOverFileRows) {
  Make({{"music/a.mdx", "A"}, {"music/b.mdx", "B"}, {"music/c.mdx", "C"}});
  List(music_);
  list_->SendToConverter(false, false);
  EXPECT_EQ(host_.Messages().back(), TMainFileCtl::kConverterClosedText);
  converter_.open = true;
  files_.SelectRow(1);
  // Hands over row 1 and steps to row 2. The title has not been read yet, so the bracketed name
  // goes along instead.
  list_->SendToConverter(false, true);
  EXPECT_EQ(converter_.entries, std::vector<std::string>{music_ + "a.mdx|[a.mdx]"});
  EXPECT_EQ(files_.CursorRow(), 2);
  list_->SendToConverter(true, false);  // b and c, up to the ".." row after them
  EXPECT_EQ(converter_.entries.size(), 3u);
  EXPECT_EQ(converter_.entries[2], music_ + "c.mdx|[c.mdx]");
  // The cursor ends on the row that stopped the run, the ".." in row 4.
  EXPECT_EQ(files_.CursorRow(), 4);
}

TEST_F(MainFileCtlTest, ADragCarriesAFileRowOnlyWhileTheConverterIsOpen) {
  Make({{"music/a.mdx", "A"}, {"music/b.mdx", "B"}});
  List(music_);
  // The entry comes back empty while the converter is closed, yet row 2 becomes the cursor row.
  EXPECT_FALSE(list_->DragEntry(2));  // closed: cancelled, but the row is chosen
  EXPECT_EQ(files_.CursorRow(), 2);
  converter_.open = true;
  const auto entry = list_->DragEntry(2);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Path, music_ + "b.mdx");
  EXPECT_EQ(entry->Title, "[b.mdx]");
  EXPECT_FALSE(list_->DragEntry(0));  // the folder row
  EXPECT_FALSE(list_->DragEntry(99));
  EXPECT_TRUE(converter_.entries.empty());  // a drag hands nothing over by itself
}

}  // namespace
}  // namespace hibiki
