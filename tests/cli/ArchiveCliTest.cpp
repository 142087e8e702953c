// SPDX-License-Identifier: GPL-3.0-or-later
// Real songs inside a ZIP and an RSN (RAR) through the installed command with
// its real drivers: listed with their titles, played with the PDX bank from the
// same archive, and rendered exactly as the unpacked files are; refused
// archives say why and leave nothing behind.

#include "ArchiveBuilder.h"
#include "CliFixture.h"

namespace cli_test {
namespace {

using archive_test::Member;

std::vector<uint8_t> FileBytes(const fs::path& path) { return archive_test::ReadBytes(path.string()); }

// The rows of a listing without the ".." rows, which name the folder.
std::vector<std::string> SongRows(const std::string& output) {
  // Cuts the output at line feeds and also takes a last line that has none: `end` then becomes the
  // output's size and `start` moves past it, which ends the loop. For "a\nb\n" the rows are "a"
  // and "b", with no empty row after them.
  std::vector<std::string> rows;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    // The ".." rows hold the folder's path, which differs between an archive and the plain folder.
    // Drive rows go too, as they tell of the machine and their free space can change between runs.
    if (line.find("< Directory > ..") == std::string::npos && line.find(" Drive - ") == std::string::npos)
      rows.push_back(line);
    start = end + 1;
  }
  return rows;
}

TEST_F(CliTest, SongsInAZipAndAnRsnListPlayAndRenderLikeTheUnpackedFiles) {
  const fs::path songs = fs::path(HIBIKI_TESTSONGS_DIR);
  if (!fs::exists(songs / "mdx" / "DRA02.MDX") || !fs::exists(songs / "spc" / "smbcastle.spc"))
    GTEST_SKIP() << "no test songs at " << songs;
  const std::vector<Member> members = {
      {"set/DRA02.MDX", FileBytes(songs / "mdx" / "DRA02.MDX")},
      {"set/DRA00.PDX", FileBytes(songs / "mdx" / "DRA00.PDX")},
      {"set/smbcastle.spc", FileBytes(songs / "spc" / "smbcastle.spc")},
  };
  // The member names already begin with "set/", so writing them under "plain" puts them in this
  // folder.
  const fs::path plain = dir_ / "plain" / "set";
  fs::create_directories(plain);
  for (const Member& m : members)
    archive_test::WriteBytes((dir_ / "plain" / m.Name).string(), m.Data);
  const std::string plainList = Run("list '" + plain.string() + "'", HIBIKI_INSTALLED_CLI).output;
  // Without this check a plain listing that came out empty would equal an equally empty archive
  // listing further down.
  ASSERT_NE(plainList.find("smbcastle"), std::string::npos) << plainList;

  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
  };
  const Case cases[] = {{"songs.zip", archive_test::WriteWithLibarchive("zip", members)},
                        {"songs.rsn", archive_test::StoredRar(members)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path archive = dir_ / c.Name;
    archive_test::WriteBytes(archive.string(), c.Bytes);

    // The members given to the builders are files only, so the "set" row stands for the folder
    // part of their names.
    const RunResult top = Run("list '" + archive.string() + "'", HIBIKI_INSTALLED_CLI);
    EXPECT_EQ(top.status, 0) << top.output;
    EXPECT_NE(top.output.find("< Directory > set"), std::string::npos) << top.output;
    const RunResult list = Run("list '" + archive.string() + "/set'", HIBIKI_INSTALLED_CLI);
    EXPECT_EQ(list.status, 0) << list.output;
    // Run joins standard error to the output, so a warning printed for the archive alone would
    // show up here as an extra row.
    EXPECT_EQ(SongRows(list.output), SongRows(plainList));

    const RunResult info = Run("info '" + archive.string() + "/set/DRA02.MDX'", HIBIKI_INSTALLED_CLI);
    EXPECT_EQ(info.status, 0) << info.output;
    // The bank is copied to no sample folder under the test's home and is stored as "DRA00.PDX",
    // while the report has the name in lower case.
    EXPECT_NE(info.output.find("PDXFilename=dra00.pdx loaded."), std::string::npos) << info.output;

    for (const char* song : {"DRA02.MDX", "smbcastle.spc"}) {
      const fs::path packed = dir_ / "packed.wav", unpacked = dir_ / "unpacked.wav";
      // Both renders get the same limit and otherwise default settings, so whatever differs comes
      // from where the song was read.
      const RunResult a = Run("render '" + archive.string() + "/set/" + song + "' -o '" +
                                  packed.string() + "' --max-seconds 3",
                              HIBIKI_INSTALLED_CLI);
      const RunResult b = Run("render '" + (plain / song).string() + "' -o '" + unpacked.string() +
                                  "' --max-seconds 3",
                              HIBIKI_INSTALLED_CLI);
      ASSERT_EQ(a.status, 0) << a.output;
      ASSERT_EQ(b.status, 0) << b.output;
      // Whole files are compared, so the header and anything written after the samples must match
      // as well as the sound.
      EXPECT_EQ(FileBytes(packed), FileBytes(unpacked)) << song;
      // Both names are used again by the next song and the next archive; a file left here could
      // stand in for one that was not written.
      fs::remove(packed);
      fs::remove(unpacked);
    }
  }
  // Every run took its unpacked files away with it.
  if (fs::exists(dir_ / "home" / "archives"))
    for (const auto& e : fs::directory_iterator(dir_ / "home" / "archives"))
      ADD_FAILURE() << e.path() << " left behind";
}

TEST_F(CliTest, RefusedArchiveMembersAreToldAndNothingIsWritten) {
  const fs::path archive = dir_ / "hostile.zip";
  // The third value of "huge.spc" is the size it claims: 0xFFFFFFF0 is 4294967280, the number
  // expected in the message below, though it holds three bytes.
  archive_test::WriteBytes(archive.string(),
                           archive_test::StoredZip({{"../../escape.spc", {1, 2, 3}},
                                                    {"huge.spc", {1, 2, 3}, 0xFFFFFFF0u}}));
  const RunResult list = Run("list '" + archive.string() + "'", HIBIKI_INSTALLED_CLI);
  EXPECT_NE(list.output.find("\"..\""), std::string::npos) << list.output;
  const fs::path out = dir_ / "huge.wav";
  const RunResult render =
      Run("render '" + archive.string() + "/huge.spc' -o '" + out.string() + "'", HIBIKI_INSTALLED_CLI);
  // Run gives -1 for a command ended by a signal, so 1 means that it exited by itself with an
  // error.
  EXPECT_EQ(render.status, 1) << render.output;
  EXPECT_NE(render.output.find("claims 4294967280 bytes"), std::string::npos) << render.output;
  EXPECT_FALSE(fs::exists(out));
  // Two levels up from "home" is the parent of dir_, and two up from "home/archives" is dir_
  // itself, so both places are looked at.
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.spc"));
  EXPECT_FALSE(fs::exists(dir_ / "escape.spc"));
}

// A song without a title of its own is titled by its name in the archive, and
// the driver report names it there, never by the file unpacked for the driver;
// a playlist lists it with the same title.
TEST_F(CliTest, ASongInsideAnArchiveIsNamedByItsPathInTheArchive) {
  const fs::path song = fs::path(HIBIKI_TESTSONGS_DIR) / "pmd" / "SAMPLE.M";
  if (!fs::exists(song)) GTEST_SKIP() << "no test songs";
  const fs::path archive = dir_ / "set.zip";
  archive_test::WriteBytes(archive.string(),
                           archive_test::StoredZip({{"pmd/SAMPLE.M", FileBytes(song)}}));
  const std::string member = archive.string() + "/pmd/SAMPLE.M";
  // The stream is a temporary, closed at the end of this statement, so the playlist is on disk
  // before the command reads it.
  std::ofstream(dir_ / "list.m3u8") << member << "\n";
  const RunResult list = Run("list '" + archive.string() + "/pmd'", HIBIKI_INSTALLED_CLI);
  EXPECT_NE(list.output.find("[SAMPLE.M]"), std::string::npos) << list.output;
  const RunResult playlist = Run("list '" + (dir_ / "list.m3u8").string() + "'", HIBIKI_INSTALLED_CLI);
  EXPECT_EQ(playlist.status, 0) << playlist.output;
  EXPECT_NE(playlist.output.find(member + "  [SAMPLE.M]"), std::string::npos) << playlist.output;
  const RunResult info = Run("info '" + member + "'", HIBIKI_INSTALLED_CLI);
  EXPECT_NE(info.output.find("Title: [SAMPLE.M]"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Filename=SAMPLE.M (" + member + ")"), std::string::npos)
      << info.output;
  // The search minds upper and lower case, so neither "SAMPLE.M" nor the test's own name in the
  // folder path can match.
  for (const RunResult* r : {&list, &playlist, &info})
    EXPECT_EQ(r->output.find("song.m"), std::string::npos) << r->output;
}

// An archive that cannot be read, or a folder that is not in it, fails the
// listing with one message naming it, as a missing folder does.
TEST_F(CliTest, AnArchiveThatCannotBeListedFailsWithOneMessage) {
  // A run of 0x5A bytes is "ZZZZ...", with no "PK" signature of a ZIP anywhere; the next file has
  // no bytes at all.
  archive_test::WriteBytes((dir_ / "garbage.zip").string(), std::vector<uint8_t>(5000, 0x5A));
  archive_test::WriteBytes((dir_ / "empty.zip").string(), {});
  archive_test::WriteBytes((dir_ / "set.zip").string(),
                           archive_test::StoredZip({{"in/a.spc", {1, 2, 3}}}));
  // Each message stops before the reason or the path, so only the fixed beginning is held to the
  // text.
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"garbage.zip", "hibiki-cli: garbage.zip: not a readable archive: "},
      {"empty.zip", "hibiki-cli: empty.zip: not a readable archive: "},
      {"set.zip/nope", "hibiki-cli: no such folder: "},
      {"nothing", "hibiki-cli: no such folder: "},
  };
  for (const auto& c : cases) {
    const RunResult r = Run("list '" + (dir_ / c.path).string() + "'", HIBIKI_INSTALLED_CLI);
    EXPECT_EQ(r.status, 1) << c.path << ": " << r.output;
    // rfind from position 0 matches only at the very start, so nothing may be printed before the
    // message. With the single line feed required below, no listing rows can follow it either.
    EXPECT_EQ(r.output.rfind(c.message, 0), 0u) << c.path << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.path << ": " << r.output;
  }
  // The counterpart of "set.zip/nope": the same archive lists a folder it does hold, so the
  // failure above was due to the folder and not to the archive.
  const RunResult inner = Run("list '" + (dir_ / "set.zip" / "in").string() + "'", HIBIKI_INSTALLED_CLI);
  EXPECT_EQ(inner.status, 0) << inner.output;
}

}  // namespace
}  // namespace cli_test
