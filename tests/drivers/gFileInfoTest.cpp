// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drivers/gFileInfo.h"
#include "engine/driver/SndDrv.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Checks how TgFileInfo turns a path into a driver mode, an online flag and titles. SetFile
// classifies the path by its text, so many cases name files that do not exist; ReadTitles or
// ReadTitlesCataloged then fills in the titles from the file, an adapter or the catalog. The
// lookups a test wants to control are passed in through SetFileInfoServices, which is shared state
// like the settings and the UI host. The fixture therefore resets it around each test.
class FileInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsToDefaults();
    host_.SetQuiet(true);
    sdResetForTests();
    sdSetUiHost(&host_);
    SetFileInfoServices({});
    dir_ = fs::temp_directory_path() / ("hibiki-fileinfo-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  // The services go first because tests install lambdas that refer to their own locals or to this
  // fixture, which would dangle afterwards. The error_code form keeps a failed removal from
  // throwing.
  void TearDown() override {
    SetFileInfoServices({});
    sdResetForTests();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const auto p = dir_ / name;
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read as soon as Write returns.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  PlainUiHost host_;
  fs::path dir_;
};

TEST_F(FileInfoTest, ClassifiesByExtension) {
  struct Case {
    const char* path;
    DriverMode mode;
    bool online;
  } cases[] = {
      {"C:\\MUSIC\\A.MDX", dmKagura, false},    {"C:\\MUSIC\\A.M", dmPMD, false},
      {"C:\\X\\B.SP5", dmSPC, false},           {"C:\\X\\C.TXT", dmUnknown, false},
      {"C:\\X\\d.ozi", dmFMP, false},           {"C:\\X\\e.m2", dmPMD, false},
      {"#:\\folder\\song.mdx", dmKagura, true}, {"/home/u/song.spc", dmSPC, false},
      {"relative/song.mdx", dmKagura, false},   {"\\\\server\\share\\x.opi", dmFMP, false},
      {"C:\\X\\noext", dmUnknown, false},
  };
  // One object serves all cases, so SetFile must also replace what the path before left behind:
  // /home/u/song.spc follows an online song and must not stay online.
  TgFileInfo info;
  for (const auto& c : cases) {
    info.SetFile(c.path);
    EXPECT_EQ(info.GetDriverMode(), c.mode) << c.path;
    EXPECT_EQ(info.IsOnline(), c.online) << c.path;
    EXPECT_FALSE(info.Loaded());
    EXPECT_EQ(info.Title(), TgFileInfo::kNotLoadedText);
    EXPECT_EQ(info.DisplayTitle(), TgFileInfo::kNotLoadedText);
  }
  // The setting decides which driver takes .MDX: the path that gave dmKagura above now gives
  // dmMXDRVg. SetFile runs again after the change.
  MXDRVgINI.Enabled = true;
  info.SetFile("C:\\MUSIC\\A.MDX");
  EXPECT_EQ(info.GetDriverMode(), dmMXDRVg);
  // An unknown extension, as in C.TXT, is an ordinary result and raises no message.
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(FileInfoTest, MalformedPathsAreReported) {
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"Cx\\y.mdx", "Cx\\y.mdx cnt2 not :"},
      {"C:/x.mdx", "C:/x.mdx cnt3 not \\"},
      {"C:\\\\x.mdx", "C:\\\\x.mdx cnt4 equal \\"},
      {"C:\\/x.mdx", "C:\\/x.mdx cnt4 equal /"},
      {"C:", "C: cnt3 not \\"},
  };
  // The number after cnt is the position of the offending character, counted from 1: the second
  // must be a colon, the third a backslash, the fourth neither kind of slash. "C:" ends after two
  // characters and so fails at the third. Checking stops at the first problem, hence exactly one
  // message.
  for (const auto& c : cases) {
    host_.ClearMessages();
    TgFileInfo info;
    info.SetFile(c.path);
    EXPECT_EQ(info.GetDriverMode(), dmUnknown) << c.path;
    const auto msgs = host_.Messages();
    ASSERT_EQ(msgs.size(), 1u) << c.path;
    EXPECT_NE(msgs[0].find(c.message), std::string::npos) << msgs[0];
  }
}

// Absolute POSIX paths are native whatever their names hold; the drive forms
// (online "#:\", digit drives) keep their tests.
TEST_F(FileInfoTest, NativePathsMayHoldAnyCharacter) {
  struct Case {
    const char* folder;
    const char* name;
    DriverMode mode;
  } cases[] = {
      {"Ys: Oath", "01.mdx", dmKagura},
      {"AC\\DC", "back\\in black.mdx", dmKagura},
      {"C:\\music", "a.m", dmPMD},
      {"イース II", "タイトル.spc", dmSPC},
      {"with  spaces ", " x : y.opi", dmFMP},
      {"#:\\", "c.mdx", dmKagura},
  };
  for (const auto& c : cases) {
    host_.ClearMessages();
    // The drive-like names become folders below dir_, so the full path starts with a slash and
    // their colons and backslashes are plain characters.
    fs::create_directories(dir_ / c.folder);
    const std::string path = (dir_ / c.folder / c.name).string();
    std::ofstream(path, std::ios::binary) << "not a song";
    TgFileInfo info;
    info.SetFile(path);
    EXPECT_EQ(info.GetDriverMode(), c.mode) << path;
    EXPECT_FALSE(info.IsOnline()) << path;
    EXPECT_EQ(info.RealPath(), path);
    if (c.mode == dmKagura) {
      // Reading the title proves that the path opens the very file written above. That file has no
      // line end, so its whole content is the title.
      info.ReadTitles();
      EXPECT_EQ(info.Title(), "not a song") << path;
    }
    EXPECT_TRUE(host_.Messages().empty()) << path << ": " << host_.Messages().front();
  }
  const std::pair<const char*, const char*> driveForms[] = {
      {"#:/folder/a.mdx", " cnt3 not \\"},
      {"#:\\\\a.mdx", " cnt4 equal \\"},
      {"3:/a.mdx", " cnt3 not \\"},
      {"3x\\a.mdx", " cnt2 not :"},
  };
  for (const auto& [path, problem] : driveForms) {
    host_.ClearMessages();
    TgFileInfo info;
    info.SetFile(path);
    EXPECT_EQ(info.GetDriverMode(), dmUnknown) << path;
    ASSERT_EQ(host_.Messages().size(), 1u) << path;
    EXPECT_NE(host_.Messages()[0].find(problem), std::string::npos) << host_.Messages()[0];
  }
}

TEST_F(FileInfoTest, TitlesFromFiles) {
  const auto mdx = Write("song.mdx",
                         "\x1b[31m\x82\x60 Song\x1b[m  title\r\n\x1a"
                         "bos\0rest");
  const auto blank = Write("blank.mdx", "\r\n\x1a");
  const auto spaces = Write("spaces.mdx", "  \x1b[1m   \r\n\x1a");
  const auto text = Write("C.TXT", "hello");
  TgFileInfo info;
  info.SetFile(mdx);
  info.ReadTitles();
  EXPECT_EQ(info.Title(), "\x1b[31m\x82\x60 Song\x1b[m  title");
  // Title keeps the raw bytes. For display the two escape sequences are dropped, the double-byte
  // 82 60 becomes a plain A, and the two blanks before "title" shrink to one.
  EXPECT_EQ(info.DisplayTitle(), "A Song title");
  info.SetFile(blank);
  info.ReadTitles();
  // An empty title line falls back to the file name in brackets.
  EXPECT_EQ(info.Title(), "[blank.mdx]");
  info.SetFile(spaces);
  info.ReadTitles();
  // This title line is not empty, but nothing is left of it once escapes and blanks are gone, so
  // the display text has its own fallback.
  EXPECT_EQ(info.DisplayTitle(), "no title");
  info.SetFile(text);
  info.ReadTitles();
  EXPECT_EQ(info.Title(), "[C.TXT]");
  info.SetFile((dir_ / "missing.mdx").string());
  info.ReadTitles();
  EXPECT_EQ(info.Title(), "[file not found]");
  // A missing file still counts as loaded; the title text carries the failure.
  EXPECT_TRUE(info.Loaded());
}

TEST_F(FileInfoTest, AdaptersGiveTitlesOrTheNameFallback) {
  const auto spc = Write("x.spc", "SNES-SPC700 Sound File Data v0.30");
  TgFileInfo info;
  info.SetFile(spc);
  info.ReadTitles();  // no SNESAPU here: the driver cannot be opened
  EXPECT_EQ(info.Title(), "[x.spc]");
}

// A song unpacked for its driver (a member of an archive) is titled and shown by
// the name it has in the archive, never by the unpacked file's.
TEST_F(FileInfoTest, AnUnpackedSongIsNamedByItsOwnPath) {
  const std::string unpacked = Write("song.m", "PMD");
  const std::string member = "/music/set.zip/pmd/SAMPLE.M";
  struct Case {
    const char* adapterTitle;
    const char* adapterComment;
    const char* title;
    const char* comment;
  } cases[] = {
      {"", "", "[SAMPLE.M]", "[SAMPLE.M]"},
      {"|Game||C", "memo", "[SAMPLE.M]|Game||C", "memo"},
      {"Title|Me|", "", "Title|Me|", "[SAMPLE.M]"},
  };
  // An empty first piece of the adapter's title is replaced by the bracketed name and the rest is
  // kept: "|Game||C" becomes "[SAMPLE.M]|Game||C". Empty later pieces, as in "Title|Me|", stay
  // empty. An empty comment becomes the bracketed name as well.
  for (const auto& c : cases) {
    TgFileInfoServices s;
    // Maps the archive member to the unpacked file and passes other paths through. readFrom below
    // then shows that the adapter was given the unpacked path, although the names come from the
    // member.
    s.RealPathOf = [&](const std::string& path) { return path == member ? unpacked : path; };
    std::string readFrom;
    s.AdapterTitle = [&](DriverMode, const std::string& path, std::string* title,
                         std::string* comment) {
      readFrom = path;
      *title = c.adapterTitle;
      *comment = c.adapterComment;
      return true;
    };
    SetFileInfoServices(std::move(s));
    TgFileInfo info;
    info.SetFile(member);
    info.ReadTitles();
    EXPECT_EQ(readFrom, unpacked);
    EXPECT_EQ(info.Title(), c.title) << c.adapterTitle;
    EXPECT_EQ(info.Comment(), c.comment) << c.adapterTitle;
    EXPECT_EQ(info.RealPath(), unpacked);
    EXPECT_EQ(info.ShownPath(), member);
  }
}

TEST_F(FileInfoTest, OnlineSongsUseTheDownloadNameAndTheCatalog) {
  TgFileInfoServices s;
  s.OnlineSongFolder = [this] { return (dir_ / "").string(); };
  // The catalog is asked with the folder stripped of its "#:\" prefix but keeping its last
  // backslash, and with the name apart; an empty answer means no entry.
  s.CatalogTitle = [](const std::string& folder, const std::string& name) {
    return folder == "folder\\sub\\" && name == "song.mdx" ? std::string("Catalog title")
                                                           : std::string();
  };
  SetFileInfoServices(s);
  TgFileInfo info;
  info.SetFile("#:\\folder\\sub\\song.mdx");
  // The local name is fixed and takes just the extension from the song. Nothing is written there
  // in this test, so the title below can come from the catalog alone.
  EXPECT_EQ(info.RealPath(), (dir_ / "networkdownload.mdx").string());
  info.ReadTitlesCataloged();
  EXPECT_EQ(info.Title(), "Catalog title");
  info.SetFile("#:\\folder\\other.mdx");
  info.ReadTitlesCataloged();
  // Without a catalog entry the fallback still names the song by its online name, not by the
  // download file.
  EXPECT_EQ(info.Title(), "no title - other.mdx");
}

}  // namespace
}  // namespace hibiki
