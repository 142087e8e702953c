// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "files/Playlist.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Reads and writes playlists on disk and checks which entries survive, in what order and under
// which titles. Each test gets its own temporary folder with a few one-byte songs and a text file,
// removed again afterwards. Tests write a playlist with Write, read it with ReadPlaylist and
// compare the entries with paths from P, or send entries through SavePlaylist first. Refused
// entries land in Skipped while the read still succeeds; a playlist that cannot be read at all
// makes the call return false.
class PlaylistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hibiki-playlist-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder of the same name can remain from a run that was cut short, and its files would
    // upset the tests that count or look up files.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    fs::create_directories(dir_ / "other");
    // One byte is enough, since entries are judged by name and existence. "#d.mdx" is there
    // because a line starting with # reads as a comment.
    for (const char* name : {"a.mdx", "sub/b.M", "other/c.spc", "notes.txt", "#d.mdx"})
      Write(name, "x");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary mode keeps the line ends exactly as given. The stream creates no folders, so the parent
  // folder must exist before the call.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // Removes "." and ".." from the text without asking the disk, so the result can be compared with
  // the resolved paths the reader returns.
  std::string P(const std::string& name) const { return (dir_ / name).lexically_normal().string(); }

  fs::path dir_;
};

// Relative (also Windows-style), absolute, file:// and missing entries, in order;
// comments skipped, #EXTINF titles kept with their entry.
TEST_F(PlaylistTest, ReadsEntriesInOrderAndSkipsWhatIsNoLocalSong) {
  fs::create_directories(dir_ / "list");
  Write("list/x.m3u8",
        "\xEF\xBB\xBF#EXTM3U\r\n"
        "#EXTINF:120,\xE6\x9B\xB2 one\r\n"
        "../sub/b.M\r\n"
        "# a remark\n"
        "\n"
        "#EXTINF:5,lost\n"
        "missing.mdx\n" +
            P("other/c.spc") +
            "\n"
            "..\\a.mdx\n"
            "file://" +
            P("a.mdx") +
            "\n"
            "http://example.invalid/song.mdx\n"
            "../notes.txt\n");
  TPlaylist list;
  std::string error;
  ASSERT_TRUE(ReadPlaylist(P("list/x.m3u8"), list, error)) << error;
  const std::vector<TPlaylistEntry> expected = {{P("sub/b.M"), "\xE6\x9B\xB2 one"},
                                                {P("other/c.spc"), ""},
                                                {P("a.mdx"), ""},
                                                {P("a.mdx"), ""}};
  EXPECT_EQ(list.Entries, expected);
  ASSERT_EQ(list.Skipped.size(), 3u);
  // Each skipped line gives the reason and then the entry as written, not its resolved path.
  EXPECT_EQ(list.Skipped[0], "missing: missing.mdx");
  EXPECT_EQ(list.Skipped[1], "not a local file: http://example.invalid/song.mdx");
  EXPECT_EQ(list.Skipped[2], "not a song: ../notes.txt");
}

// An .m3u that is no UTF-8 is read as code page 932; an .m3u8 is never converted.
TEST_F(PlaylistTest, M3uInCodePage932) {
  Write("\xE6\x9B\xB2.mdx", "x");
  // The bytes 8B C8 are the code page 932 form of the character whose UTF-8 form is E6 9B B2, so
  // both the title and the file name must be converted.
  Write("cp.m3u", "#EXTINF:1,\x8B\xC8\r\n\x8B\xC8.mdx\r\n");
  TPlaylist list;
  std::string error;
  ASSERT_TRUE(ReadPlaylist(P("cp.m3u"), list, error)) << error;
  ASSERT_EQ(list.Entries.size(), 1u);
  EXPECT_EQ(list.Entries[0], (TPlaylistEntry{P("\xE6\x9B\xB2.mdx"), "\xE6\x9B\xB2"}));
  // The same bytes now stay as they are and match no file: the read succeeds, but its one entry is
  // skipped.
  Write("cp.m3u8", "\x8B\xC8.mdx\n");
  ASSERT_TRUE(ReadPlaylist(P("cp.m3u8"), list, error)) << error;
  EXPECT_TRUE(list.Entries.empty());
  EXPECT_EQ(list.Skipped.size(), 1u);
}

TEST_F(PlaylistTest, ASavedPlaylistReadsBackTheSame) {
  // Covers a title with a line break, a name starting with # and songs on both sides of the
  // playlist's folder.
  const std::vector<TPlaylistEntry> entries = {{P("sub/b.M"), "\xE6\x9B\xB2\nwith a line break"},
                                               {P("#d.mdx"), ""},
                                               {P("a.mdx"), "a"},
                                               {P("other/c.spc"), ""}};
  std::string error;
  ASSERT_TRUE(SavePlaylist(P("sub/saved.m3u8"), entries, error)) << error;
  TPlaylist list;
  ASSERT_TRUE(ReadPlaylist(P("sub/saved.m3u8"), list, error)) << error;
  ASSERT_EQ(list.Entries.size(), entries.size());
  // A raw line break would end the #EXTINF line and leave the rest to be read as an entry, so it
  // becomes a space.
  EXPECT_EQ(list.Entries[0].Title, "\xE6\x9B\xB2 with a line break");
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(list.Entries[i].Path, entries[i].Path);
  EXPECT_TRUE(list.Skipped.empty());
  // Songs inside the playlist's folder are written relative to it.
  std::ifstream in(dir_ / "sub/saved.m3u8");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // rfind from position 0 can match at the very start alone, so this also rules out a byte order
  // mark.
  EXPECT_EQ(text.rfind("#EXTM3U\n", 0), 0u);
  EXPECT_NE(text.find("\nb.M\n"), std::string::npos) << text;
  // Nothing is left beside it.
  size_t files = 0;
  // Two files are b.M and saved.m3u8; a leftover temporary file would make three.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_ / "sub")) ++files;
  EXPECT_EQ(files, 2u);
}

TEST_F(PlaylistTest, UnreadableOrOversizedIsAnError) {
  TPlaylist list;
  std::string error;
  EXPECT_FALSE(ReadPlaylist(P("none.m3u8"), list, error));
  EXPECT_FALSE(error.empty());
  fs::create_directories(dir_ / "dir.m3u");
  EXPECT_FALSE(ReadPlaylist(P("dir.m3u"), list, error));
  {
    // The inner block closes the stream, so the full size is on disk before the read.
    std::ofstream big(dir_ / "big.m3u8", std::ios::binary);
    // Seeking to the last position and writing one byte gives a 17 MiB file without writing the
    // rest.
    big.seekp((17 << 20) - 1);
    big.put('\n');
  }
  EXPECT_FALSE(ReadPlaylist(P("big.m3u8"), list, error));
  EXPECT_TRUE(IsPlaylistFile("x/LIST.M3U8"));
  EXPECT_TRUE(IsPlaylistFile("x.m3u"));
  // The last extension decides, and letter case does not matter.
  EXPECT_FALSE(IsPlaylistFile("x.m3u.mdx"));
}

}  // namespace
}  // namespace hibiki
