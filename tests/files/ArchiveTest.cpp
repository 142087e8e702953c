// SPDX-License-Identifier: GPL-3.0-or-later
// Archives as folders: the reader over every format it opens, member names and
// sizes from hostile and damaged archives, the cache the songs are unpacked
// into (and nothing outside it), and the file list walking into an archive.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "ArchiveBuilder.h"
#include "TempDataFolder.h"
#include "engine/output/PlayerWindow.h"
#include "files/Archive.h"
#include "files/ArchiveCache.h"
#include "files/Catalog.h"
#include "files/CurrentFiles.h"
#include "files/MainFileCtl.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;
using archive_test::Bytes;
using archive_test::Member;

// An MDX-shaped song: its title line, then the PDX name it asks for.
std::vector<uint8_t> MdxSong(const std::string& title, const std::string& pdx) {
  std::string s = title + "\r\n\x1a" + pdx + std::string(1, '\0') + "body";
  return Bytes(s);
}

std::vector<std::string> Names(const TArchiveListing& listing) {
  std::vector<std::string> names;
  for (const TArchiveMember& m : listing.Members) names.push_back(m.Name);
  std::sort(names.begin(), names.end());
  return names;
}

// Every path below root, for "nothing was written anywhere else".
std::set<std::string> Tree(const std::string& root) {
  std::set<std::string> paths;
  for (const auto& e : fs::recursive_directory_iterator(root)) paths.insert(e.path().string());
  return paths;
}

struct FormatCase {
  const char* Name;
  const char* Extension;
  std::vector<uint8_t> (*Build)(const std::vector<Member>&);
};

std::vector<uint8_t> Zip(const std::vector<Member>& m) {
  return archive_test::WriteWithLibarchive("zip", m);
}
std::vector<uint8_t> SevenZip(const std::vector<Member>& m) {
  return archive_test::WriteWithLibarchive("7zip", m);
}

const FormatCase kFormats[] = {
    {"zip", "zip", Zip},
    {"7z", "7z", SevenZip},
    {"rar4", "rsn", archive_test::StoredRar},
    {"lzh", "lzh", archive_test::StoredLzh},
};

TEST(ArchiveReader, EveryFormatListsAndReadsItsMembers) {
  testing::TempDataFolder temp;
  const std::vector<uint8_t> song = MdxSong("Song", "kit");
  const std::vector<uint8_t> bank(3000, 0x5A);
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.Name);
    const std::string path = temp.File(std::string("set.") + f.Extension);
    archive_test::WriteBytes(path, f.Build({{"disk1/a.mdx", song}, {"disk1/KIT.PDX", bank},
                                            {"b.spc", Bytes("SNES-SPC700")}}));
    TArchiveListing listing;
    std::string error;
    ASSERT_TRUE(ListArchive({path, {}}, listing, error)) << error;
    EXPECT_TRUE(listing.Refused.empty());
    std::vector<std::string> names = Names(listing);
    names.erase(std::remove(names.begin(), names.end(), "disk1/"), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"b.spc", "disk1/KIT.PDX", "disk1/a.mdx"}));

    std::vector<std::string> folders, files;
    ArchiveFolderEntries(listing, "", folders, files);
    EXPECT_EQ(folders, std::vector<std::string>{"disk1"});
    EXPECT_EQ(files, std::vector<std::string>{"b.spc"});
    ArchiveFolderEntries(listing, "disk1/", folders, files);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"KIT.PDX", "a.mdx"}));

    std::vector<uint8_t> data;
    ASSERT_TRUE(ReadArchiveMember({path, {}}, "disk1/KIT.PDX", data, error)) << error;
    EXPECT_EQ(data, bank);
    EXPECT_FALSE(ReadArchiveMember({path, {}}, "disk1/none.mdx", data, error));
    EXPECT_NE(error.find("no member"), std::string::npos) << error;

    // Several members in one pass; a missing one is left out. A budget that
    // holds only one stops the pass after it.
    std::map<std::string, std::vector<uint8_t>> read;
    EXPECT_TRUE(ReadArchiveMembers({path, {}}, {"disk1/a.mdx", "b.spc", "none.mdx"}, 1u << 20,
                                   read, error))
        << error;
    EXPECT_EQ(read, (std::map<std::string, std::vector<uint8_t>>{{"disk1/a.mdx", song},
                                                                  {"b.spc", Bytes("SNES-SPC700")}}));
    EXPECT_FALSE(ReadArchiveMembers({path, {}}, {"disk1/KIT.PDX", "disk1/a.mdx"}, bank.size(),
                                    read, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(read.size(), 1u);
  }
}

// Archives of Japanese systems store names in code page 932 without saying so.
TEST(ArchiveReader, JapaneseNamesAreReadAsCodePage932) {
  const std::string cp932 = "\x95\x5c\\\x83\x65\x83\x58\x83\x67.mdx";  // 表\テスト.mdx
  int format = 0;
  for (auto build : {archive_test::StoredZip, archive_test::StoredRar, archive_test::StoredLzh}) {
    SCOPED_TRACE(format++);
    const std::vector<uint8_t> bytes = build({{cp932, Bytes("song")}});
    TArchiveListing listing;
    std::string error;
    ASSERT_TRUE(ListArchive({"", bytes}, listing, error)) << error;
    EXPECT_EQ(Names(listing), std::vector<std::string>{"表/テスト.mdx"});
    std::vector<uint8_t> data;
    EXPECT_TRUE(ReadArchiveMember({"", bytes}, "表/テスト.mdx", data, error)) << error;
  }
}

TEST(ArchiveReader, MemberNamesAreMadePlainOrRefused) {
  struct Case {
    std::string Stored;
    const char* Plain;  // null: refused
  };
  const Case cases[] = {
      {"a/b.mdx", "a/b.mdx"},
      {"a\\b.mdx", "a/b.mdx"},
      {"./a//b.mdx", "a/b.mdx"},
      {"dir/", "dir/"},
      {"\x83\x65\x83\x58\x83\x67.mdx", "テスト.mdx"},  // code page 932
      {"\x95\x5c/a.mdx", "表/a.mdx"},                   // a 0x5C second byte is no separator
      {"../evil.mdx", nullptr},
      {"a/../../evil.mdx", nullptr},
      {"/etc/evil.mdx", nullptr},
      {"\\evil.mdx", nullptr},
      {"C:\\evil.mdx", nullptr},
      {"a\nb.mdx", nullptr},
      {"", nullptr},
      {"./", nullptr},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto plain = PlainMemberName(c.Stored, why);
    if (c.Plain == nullptr) {
      EXPECT_FALSE(plain) << c.Stored << " -> " << plain.value_or("");
      EXPECT_FALSE(why.empty()) << c.Stored;
    } else {
      EXPECT_EQ(plain.value_or("(refused: " + why + ")"), c.Plain) << c.Stored;
    }
  }
}

TEST(ArchiveReader, HostileMembersAreLeftOutWithAMessage) {
  testing::TempDataFolder temp;
  const std::string path = temp.File("hostile.zip");
  archive_test::WriteBytes(
      path, archive_test::StoredZip({{"../../evil.mdx", Bytes("x")},
                                     {"/tmp/abs.mdx", Bytes("x")},
                                     {"big.mdx", Bytes("tiny"), 0xFFFFFFF0u},  // claims 4 GB
                                     {"ok.mdx", Bytes("fine")}}));
  TArchiveListing listing;
  std::string error;
  ASSERT_TRUE(ListArchive({path, {}}, listing, error)) << error;
  EXPECT_EQ(Names(listing), std::vector<std::string>{"ok.mdx"});
  ASSERT_EQ(listing.Refused.size(), 3u);
  EXPECT_NE(listing.Refused[0].find("\"..\""), std::string::npos) << listing.Refused[0];
  EXPECT_NE(listing.Refused[1].find("absolute"), std::string::npos) << listing.Refused[1];
  EXPECT_NE(listing.Refused[2].find("4294967280 bytes"), std::string::npos) << listing.Refused[2];

  std::vector<uint8_t> data;
  EXPECT_FALSE(ReadArchiveMember({path, {}}, "big.mdx", data, error));
  EXPECT_NE(error.find("claims"), std::string::npos) << error;
  EXPECT_TRUE(data.empty());
  ASSERT_TRUE(ReadArchiveMember({path, {}}, "ok.mdx", data, error)) << error;
  EXPECT_EQ(data, Bytes("fine"));
}

// A member that says it is small but inflates to 40 MB is cut off at the limit.
TEST(ArchiveReader, AZipBombStopsAtTheLimit) {
  std::vector<uint8_t> zip =
      archive_test::WriteWithLibarchive("zip", {{"bomb.mdx", std::vector<uint8_t>(40u << 20, 0)}});
  ASSERT_LT(zip.size(), 1u << 20);
  TArchiveListing listing;
  std::string error;
  ASSERT_TRUE(ListArchive({"", zip}, listing, error)) << error;
  EXPECT_TRUE(listing.Members.empty());  // it says how big it is
  ASSERT_EQ(listing.Refused.size(), 1u);

  // The same bytes with every size field naming 1000 bytes.
  const uint32_t real = 40u << 20;
  int patched = 0;
  for (size_t i = 0; i + 4 <= zip.size(); ++i) {
    if (zip[i] == (real & 0xFF) && zip[i + 1] == ((real >> 8) & 0xFF) &&
        zip[i + 2] == ((real >> 16) & 0xFF) && zip[i + 3] == (real >> 24)) {
      zip[i] = 1000 & 0xFF;
      zip[i + 1] = 1000 >> 8;
      zip[i + 2] = zip[i + 3] = 0;
      ++patched;
    }
  }
  ASSERT_GT(patched, 0);
  std::vector<uint8_t> data;
  EXPECT_FALSE(ReadArchiveMember({"", zip}, "bomb.mdx", data, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(data.empty());
}

TEST(ArchiveReader, DamagedArchivesAreRefusedWithAMessage) {
  testing::TempDataFolder temp;
  const std::vector<uint8_t> whole = Zip({{"a.mdx", std::vector<uint8_t>(50000, 7)},
                                          {"b.mdx", std::vector<uint8_t>(50000, 8)}});
  const std::vector<std::vector<uint8_t>> damaged = {
      std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)),
      Bytes("PK\x03\x04 not really a zip"),
      Bytes("Rar!\x1a\x07"),
      {},
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string path = temp.File("damaged" + std::to_string(i) + ".zip");
    archive_test::WriteBytes(path, damaged[i]);
    TArchiveListing listing;
    std::string error;
    const bool listed = ListArchive({path, {}}, listing, error);
    std::vector<uint8_t> data;
    std::string readError;
    const bool read = ReadArchiveMember({path, {}}, "b.mdx", data, readError);
    EXPECT_FALSE(read);
    EXPECT_FALSE(readError.empty());
    if (!listed) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(ArchivePaths, SplitAtTheArchiveFile) {
  testing::TempDataFolder temp;
  archive_test::WriteBytes(temp.File("set.zip"), Zip({{"a.mdx", Bytes("x")}}));
  fs::create_directories(temp.File("folder.zip"));  // a folder with an archive's name is a folder
  const auto inner = SplitArchivePath(temp.File("set.zip/disk1/a.mdx"));
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->Archive, temp.File("set.zip"));
  EXPECT_EQ(inner->Inner, "disk1/a.mdx");
  EXPECT_TRUE(IsArchiveFolderPath(temp.File("set.zip/")));
  EXPECT_TRUE(IsArchiveFolderPath(temp.File("set.zip/disk1/")));
  EXPECT_TRUE(IsArchiveMemberPath(temp.File("set.zip/a.mdx")));
  EXPECT_FALSE(IsArchiveMemberPath(temp.File("set.zip/")));
  EXPECT_FALSE(SplitArchivePath(temp.File("folder.zip/a.mdx")));
  EXPECT_FALSE(SplitArchivePath(temp.File("none.zip/a.mdx")));
  EXPECT_FALSE(SplitArchivePath("#:\\set.zip\\a.mdx"));
}

class ArchiveCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFileInfoServices({});
    fs::create_directories(temp_.File("cache"));
    fs::create_directories(temp_.File("music"));
  }
  std::string Archive(const std::vector<Member>& members) {
    const std::string path = temp_.File("music/set.zip");
    archive_test::WriteBytes(path, Zip(members));
    return path;
  }
  testing::TempDataFolder temp_;
};

TEST_F(ArchiveCacheTest, TheSongAndTheBanksItNamesComeIntoTheCacheOnly) {
  const std::vector<uint8_t> bank(2000, 0x11), other(100, 0x22), hostile(10, 0x33);
  const std::string zip = Archive({{"set/DRUMS.MDX", MdxSong("Drums", "kit")},
                                   {"set/KIT.PDX", bank},
                                   {"set/evil.pdx", hostile},
                                   {"other/kit.pdx", other}});
  const std::set<std::string> before = Tree(temp_.Path());
  {
    TArchiveCache cache(temp_.File("cache"));
    const std::string song = zip + "/set/DRUMS.MDX";
    std::string error;
    const std::string file = cache.ExtractSong(TArchiveCache::TSlot::Playing, song, error);
    ASSERT_FALSE(file.empty()) << error;
    EXPECT_EQ(file.rfind(cache.RunFolder(), 0), 0u) << file;
    EXPECT_EQ(fs::path(file).filename(), "song.mdx");
    EXPECT_EQ(archive_test::ReadBytes(file), MdxSong("Drums", "kit"));

    // The file information of the member path opens the unpacked song.
    TgFileInfo info;
    info.SetFile(song);
    EXPECT_EQ(info.RealPath(), file);

    // Names as a song gives them: any case, sub-folders, and climbing ones
    // that keep only their file name.
    EXPECT_EQ(cache.ExtractSamples(TArchiveCache::TSlot::Playing,
                                   {"kit.pdx", "..\\..\\..\\..\\evil.pdx", "missing.pdx"}),
              2);
    const fs::path folder = fs::path(file).parent_path();
    EXPECT_EQ(archive_test::ReadBytes((folder / "kit.pdx").string()), bank);
    EXPECT_EQ(archive_test::ReadBytes((folder / "evil.pdx").string()), hostile);

    std::set<std::string> during = Tree(temp_.Path());
    for (const std::string& p : during)
      if (before.count(p) == 0) {
        EXPECT_EQ(p.rfind(temp_.File("cache/archives"), 0), 0u) << p << " is outside the cache";
      }

    cache.Release(TArchiveCache::TSlot::Playing);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(info.RealPath(), song);
  }
  // The run's folder goes with the object.
  for (const auto& e : fs::directory_iterator(temp_.File("cache/archives")))
    ADD_FAILURE() << e.path() << " left behind";
}

TEST_F(ArchiveCacheTest, FoldersOfEndedRunsAreRemovedOnFirstUse) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string stale = temp_.File("cache/archives/run-" + std::to_string(child) + "-abc123");
  fs::create_directories(stale + "/p1");
  std::ofstream(stale + "/p1/song.mdx") << "x";
  const std::string live = temp_.File("cache/archives/run-" + std::to_string(getpid() == 1 ? 2 : 1) + "-keep");
  fs::create_directories(live);  // a running process (init) keeps its folder

  const std::string zip = Archive({{"a.mdx", MdxSong("A", "")}});
  TArchiveCache cache(temp_.File("cache"));
  std::string error;
  ASSERT_FALSE(cache.ExtractSong(TArchiveCache::TSlot::Title, zip + "/a.mdx", error).empty()) << error;
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
}

// Titles a listing expects come from one pass over the archive, each the same as
// when read alone; a song the pass cannot read is read alone and fails as such.
TEST_F(ArchiveCacheTest, ExpectedTitlesAreReadInOnePass) {
  const std::string path = temp_.File("music/set.7z");
  archive_test::WriteBytes(path, SevenZip({{"d/a.mdx", MdxSong("Ay", "")},
                                           {"d/b.mdx", MdxSong("Bee", "")},
                                           {"d/c.mdx", MdxSong("Sea", "")}}));
  TArchiveCache cache(temp_.File("cache"));
  cache.ExpectTitles(path, {"d/c.mdx", "d/a.mdx", "d/gone.mdx"});
  auto title = [&](const std::string& inner) {
    TgFileInfo info;
    info.SetFile(path + "/" + inner);
    cache.ReadTitles(info);
    return info.Title();
  };
  EXPECT_EQ(title("d/a.mdx"), "Ay");
  // Damaged after the first read: the pass took the other expected song, and
  // each is taken once (read again, it comes from the archive, now unreadable).
  archive_test::WriteBytes(path, Bytes("damaged"));
  EXPECT_EQ(title("d/c.mdx"), "Sea");
  EXPECT_EQ(title("d/c.mdx"), "[file not found]");
  EXPECT_EQ(title("d/gone.mdx"), "[file not found]");
  EXPECT_EQ(title("d/b.mdx"), "[file not found]");  // not expected, not taken
  for (const auto& e : fs::recursive_directory_iterator(cache.RunFolder()))
    ADD_FAILURE() << e.path() << " left behind";
}

TEST_F(ArchiveCacheTest, AMemberThatCannotBeReadIsNotUnpacked) {
  const std::string zip = Archive({{"a.mdx", MdxSong("A", "")}});
  TArchiveCache cache(temp_.File("cache"));
  std::string error;
  EXPECT_TRUE(cache.ExtractSong(TArchiveCache::TSlot::Playing, zip + "/b.mdx", error).empty());
  EXPECT_NE(error.find("no member b.mdx"), std::string::npos) << error;
  EXPECT_TRUE(cache.ExtractSong(TArchiveCache::TSlot::Playing, zip + "/", error).empty());
  EXPECT_TRUE(cache.RunFolder().empty());  // nothing was made for them
}

// The file list shows an archive as a folder, lists its songs with their titles
// through the catalog, and going up leaves it with the cursor on it.
class ArchiveFolderTest : public ArchiveCacheTest {
 protected:
  void SetUp() override {
    ArchiveCacheTest::SetUp();
    ResetSettingsToDefaults();
    host_.SetQuiet(true);
    catalog_.Init(temp_.File("Catalog"));
    catalog_.SetKeyFunction([](const std::string&) { return 7; });
    cache_ = std::make_unique<TArchiveCache>(temp_.File("cache"));
    list_ = std::make_unique<TMainFileCtl>(TFileListParts{
        host_, files_, catalog_, player_, online_, nullptr, &window_, {{"/", "root"}}, cache_.get()});
    list_->SetDriverAvailable([](DriverMode mode) { return mode == dmKagura; });
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const TFilesItem& r : files_.Rows())
      if (r.Kind != fkDrive) rows.push_back(r.Name + (r.Title.empty() ? "" : "=" + r.Title));
    return rows;
  }
  class Player final : public IFilePlayer {
   public:
    void PlayFile(const std::string& path) override { played.push_back(path); }
    std::string PlayingPath() const override { return {}; }
    std::vector<std::string> played;
  };

  PlainUiHost host_;
  TPlainFileGrid grid_{10};
  TCurrentFiles files_{grid_};
  TCatalog catalog_{host_};
  Player player_;
  TUnavailableOnlineFolders online_{host_};
  TPlayerWindowFlags window_;
  std::unique_ptr<TArchiveCache> cache_;
  std::unique_ptr<TMainFileCtl> list_;
};

TEST_F(ArchiveFolderTest, AnArchiveIsAFolderOfItsSongs) {
  Archive({{"disk1/b.mdx", MdxSong("Bee", "")},
           {"disk1/a.mdx", MdxSong("Ay", "")},
           {"disk1/readme.txt", Bytes("text")},
           {"top.mdx", MdxSong("Top", "")}});
  fs::create_directories(temp_.File("music/plain"));
  const std::string music = temp_.File("music") + "/";
  list_->SetCurrentPath(music);
  list_->RefreshList();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "plain", "set.zip"}));

  list_->EnterFolder("set.zip");
  EXPECT_EQ(list_->CurrentPath(), music + "set.zip/");
  list_->FillAllTitles();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "disk1", "top.mdx=Top", ".."}));
  list_->EnterFolder("disk1");
  list_->FillAllTitles();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "a.mdx=Ay", "b.mdx=Bee", ".."}));
  EXPECT_EQ(list_->TitlesRead(), 3);
  // Title reading leaves nothing unpacked behind.
  for (const auto& e : fs::recursive_directory_iterator(cache_->RunFolder()))
    ADD_FAILURE() << e.path() << " left behind";

  // The titles are kept in the catalog like a folder's: listed again, none is read.
  list_->GoParentFolder();
  list_->EnterFolder("disk1");
  list_->FillAllTitles();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "a.mdx=Ay", "b.mdx=Bee", ".."}));
  EXPECT_EQ(list_->TitlesRead(), 3);

  list_->OpenPath(music + "set.zip/disk1/b.mdx", false);
  EXPECT_EQ(player_.played, std::vector<std::string>{music + "set.zip/disk1/b.mdx"});

  list_->GoParentFolder();
  list_->GoParentFolder();
  EXPECT_EQ(list_->CurrentPath(), music);
  EXPECT_EQ(files_.GetName(files_.CursorRow()), "set.zip");

  // Opened as a file, an archive opens as its folder and plays nothing.
  list_->OpenPath(music + "set.zip", false);
  EXPECT_EQ(list_->CurrentPath(), music + "set.zip/");
  EXPECT_EQ(player_.played.size(), 1u);
  // A folder inside it, as the start-up arguments name it, lists that folder.
  list_->OpenPath(music + "set.zip/disk1/", true);
  EXPECT_EQ(list_->CurrentPath(), music + "set.zip/disk1/");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "a.mdx=Ay", "b.mdx=Bee", ".."}));
  EXPECT_EQ(player_.played.size(), 1u);
}

// An archive that cannot be read, or a folder that is not in it, lists only ".."
// and says why, naming the archive; a front end can take the reason instead of
// the message.
TEST_F(ArchiveFolderTest, AnArchiveThatCannotBeListedSaysWhy) {
  archive_test::WriteBytes(temp_.File("music/bad.zip"), Bytes("PK\x03\x04 broken"));
  archive_test::WriteBytes(temp_.File("music/empty.zip"), {});
  Archive({{"disk1/a.mdx", MdxSong("Ay", "")}, {"blank/", {}}});
  const std::string music = temp_.File("music") + "/";
  struct Case {
    const char* path;
    const char* error;  // "" when it lists
  } cases[] = {
      {"bad.zip/", "bad.zip: not a readable archive"},
      {"empty.zip/", "empty.zip: not a readable archive"},
      {"set.zip/nope/", "フォルダがありません: "},
      {"set.zip/disk1/a.mdx/", "フォルダがありません: "},
      {"set.zip/disk1/", ""},
      {"set.zip/blank/", ""},
  };
  for (const auto& c : cases) {
    host_.ClearMessages();
    list_->SetCurrentPath(music + c.path);
    list_->RefreshList();
    EXPECT_EQ(list_->ListingError().rfind(c.error, 0), 0u) << c.path << ": " << list_->ListingError();
    if (*c.error == 0) {
      EXPECT_EQ(list_->ListingError(), "") << c.path;
      continue;
    }
    EXPECT_EQ(Rows(), std::vector<std::string>{".."}) << c.path;
    EXPECT_EQ(host_.Messages(), std::vector<std::string>{list_->ListingError()}) << c.path;
  }
  host_.ClearMessages();
  list_->SetListingErrorsShown(false);
  list_->SetCurrentPath(music + "bad.zip/");
  list_->RefreshList();
  EXPECT_NE(list_->ListingError(), "");
  EXPECT_TRUE(host_.Messages().empty());
}

}  // namespace
}  // namespace hibiki
