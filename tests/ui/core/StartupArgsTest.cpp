// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ArchiveBuilder.h"
#include "ui/core/StartupArgs.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Feeds paths, links and options through the ways a song can reach the program: the command line,
// a text handed over to it and a drop. Each way checks the path against the disk and marks a
// folder with one trailing slash, so the tests compare plain strings. SetUp builds a small folder
// tree under a name with the process id, which keeps parallel runs apart, and TearDown removes it.
class StartupArgsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "folder");
    std::ofstream(dir_ / "a.mdx") << "a";
    std::ofstream(dir_ / "b.mdx") << "b";
    std::ofstream(dir_ / "set.zip") << "PK";  // the archive's name is what counts here
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_ = fs::temp_directory_path() / ("hibiki-args-" + std::to_string(getpid()));
};

TEST_F(StartupArgsTest, LinksBecomeOnlinePaths) {
  EXPECT_EQ(OnlineLinkToVirtualPath("snlk:///dir/sub/song.mdx"), "#:\\dir\\sub\\song.mdx");
  EXPECT_EQ(OnlineLinkToVirtualPath("snlk:///dir//sub/song.mdx"), "#:\\dir\\sub\\song.mdx");
  EXPECT_EQ(OnlineLinkToVirtualPath("snlk:////lead.mdx"), "#:\\lead.mdx");
  EXPECT_EQ(OnlineLinkToVirtualPath("snlk:///a%20b"), "#:\\a%20b");
}

TEST_F(StartupArgsTest, TheLastFileOrLinkWins) {
  // "/x" looks like an absolute path but names nothing on disk, so it is passed over and does not
  // replace a file.
  EXPECT_EQ(ParamFilenameOf({"/x", P("a.mdx"), P("b.mdx")}), P("b.mdx"));
  // A missing file does not win by being last: the earlier a.mdx stays.
  EXPECT_EQ(ParamFilenameOf({P("a.mdx"), "/x", P("missing.mdx")}), P("a.mdx"));
  EXPECT_EQ(ParamFilenameOf({P("a.mdx"), "snlk:///x/y.mdx"}), "#:\\x\\y.mdx");
  EXPECT_EQ(ParamFilenameOf({P("folder")}), P("folder") + "/");
  // A path through set.zip is accepted although the archive holds no such entry.
  EXPECT_EQ(ParamFilenameOf({P("a.mdx"), P("set.zip/disk1/c.mdx")}), P("set.zip/disk1/c.mdx"));
  EXPECT_EQ(ParamFilenameOf({"/no-such-option"}), "");
}

TEST_F(StartupArgsTest, ArgumentsNamingNothingAreTold) {
  // The result keeps the order of the arguments. Options with a slash or a dash and online links
  // are not reported, while a relative path that names nothing is.
  EXPECT_EQ(ArgumentsNamingNothing({"/x", P("a.mdx"), P("missing.mdx"), "snlk:///x/y.mdx",
                                    "-platform", "rel/none.mdx", P("folder")}),
            (std::vector<std::string>{P("missing.mdx"), "rel/none.mdx"}));
}

// Paths up to the system's longest are handed over (255 characters were the limit).
TEST_F(StartupArgsTest, LongPathsAreHandedOver) {
  // Two folders of 200 characters each, because common file systems limit a single name to 255
  // bytes; only the whole path gets past that length.
  const fs::path deep = dir_ / std::string(200, 'd') / std::string(200, 'e');
  fs::create_directories(deep);
  const std::string song = (deep / "song.mdx").string();
  std::ofstream(song) << "s";
  ASSERT_GT(song.size(), 400u);
  EXPECT_EQ(ReceivedHandOverPath(HandOverText(song)), song);
  EXPECT_FALSE(
      ReceivedHandOverPath(HandOverText("/" + std::string(kHandOverMaxChars, 'x'))).has_value());
}

TEST_F(StartupArgsTest, ReceivedTexts) {
  EXPECT_EQ(ReceivedHandOverPath(HandOverText(P("a.mdx"))), P("a.mdx"));
  EXPECT_EQ(ReceivedHandOverPath(HandOverText(P("folder"))), P("folder") + "/");
  // Extra slashes at the end are reduced to the single one that marks a folder.
  EXPECT_EQ(ReceivedHandOverPath(HandOverText(P("folder") + "//")), P("folder") + "/");
  // An online path in double quotes comes back without them and needs no file on disk. The lone
  // quote below holds no path and gives no value.
  EXPECT_EQ(ReceivedHandOverPath("\"#:\\x\\y.mdx\""), "#:\\x\\y.mdx");
  EXPECT_FALSE(ReceivedHandOverPath(HandOverText(P("none.mdx"))).has_value());
  EXPECT_FALSE(ReceivedHandOverPath(HandOverText("/" + std::string(300, 'x'))).has_value());
  EXPECT_FALSE(ReceivedHandOverPath("\"").has_value());
}

TEST_F(StartupArgsTest, Drops) {
  // Only one path can be opened per drop; two existing files are refused together instead of one
  // being picked.
  EXPECT_EQ(DroppedPaths({P("a.mdx"), P("b.mdx")}).Action, TDropAction::TooManyFiles);
  const TDropResult folder = DroppedPaths({P("folder")});
  EXPECT_EQ(folder.Action, TDropAction::Open);
  EXPECT_EQ(folder.Path, P("folder") + "/");
  EXPECT_EQ(DroppedPaths({P("a.mdx")}).Path, P("a.mdx"));
  EXPECT_EQ(DroppedPaths({P("gone")}).Action, TDropAction::Ignore);
  EXPECT_EQ(DroppedPaths({"\\\\server\\share\\"}).Action, TDropAction::Ignore);
}

// A folder inside an archive, named with or without the trailing separator, is
// a folder for every way in (the command line, a hand-over, a drop), as a folder
// on disk is; a song inside it stays a song.
TEST_F(StartupArgsTest, FoldersInsideAnArchiveOpenAsFolders) {
  // "ソニック" as a Japanese system stores it (code page 932, no UTF-8 flag).
  archive_test::WriteBytes(
      P("real.zip"), archive_test::StoredZip({{"\x83\x5c\x83\x6a\x83\x62\x83\x4e\\s.mdx",
                                               archive_test::Bytes("s")},
                                              {"disk1/sub/c.mdx", archive_test::Bytes("c")}}));
  // The first entry name is stored with a backslash as its separator, and the second byte of "ソ"
  // in code page 932 is 0x5C, the backslash itself. Splitting the raw bytes would cut that
  // character in two, so these cases hold only if the name is decoded first.
  const struct {
    const char* given;
    const char* opened;
    const char* handedOver;  // where it differs (an archive as a file opens as its list too)
  } cases[] = {
      {"real.zip/ソニック", "real.zip/ソニック/", nullptr},
      {"real.zip/ソニック/", "real.zip/ソニック/", nullptr},
      {"real.zip/disk1/sub", "real.zip/disk1/sub/", nullptr},
      {"real.zip/", "real.zip/", "real.zip"},
      {"real.zip/ソニック/s.mdx", "real.zip/ソニック/s.mdx", nullptr},
      {"real.zip", "real.zip", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(ParamFilenameOf({P(c.given)}), P(c.opened));
    // A null handedOver means the same result as opened. Only "real.zip/" differs: handed over, it
    // loses its slash and arrives as the archive file.
    EXPECT_EQ(ReceivedHandOverPath(HandOverText(P(c.given))),
              P(c.handedOver != nullptr ? c.handedOver : c.opened));
    const TDropResult drop = DroppedPaths({P(c.given)});
    EXPECT_EQ(drop.Action, TDropAction::Open);
    EXPECT_EQ(drop.Path, P(c.opened));
    EXPECT_TRUE(ArgumentsNamingNothing({P(c.given)}).empty());
  }
}

}  // namespace
}  // namespace hibiki
