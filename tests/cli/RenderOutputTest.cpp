// SPDX-License-Identifier: GPL-3.0-or-later
// What a render may do to the files at its output: a failed, silent or
// interrupted render leaves the folder as it was, an output that is a song, a
// folder, a link or a device is refused, and songs of one batch never share an
// output.

#include <chrono>
#include <signal.h>
#include <sys/stat.h>
#include <thread>

#include "ArchiveBuilder.h"
#include "CliFixture.h"
#include "files/Catalog.h"
#include "util/PlainUiHost.h"

namespace {

using namespace cli_test;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(CliTest, AFailedOrSilentRenderKeepsTheFileAtItsOutput) {
  const auto keep = dir_ / "keep.wav";
  // The SPC driver is not in the stand-in plugin folder: that song fails to start.
  const std::string failing = Song("broken.spc", "");
  const std::string silent =
      Song("hush.mdx", "loop=0 end=18750 fade=6250 signal=2 value=0 channels=1");
  const std::string text = Song("notes.txt", "");
  for (const std::string& song : {failing, silent, text, (dir_ / "missing.mdx").string()}) {
    Write(keep, "the user's own file");
    const RunResult r = Run("render '" + song + "' -o '" + keep.string() + "'");
    EXPECT_NE(r.status, 0) << song << "\n" << r.output;
    EXPECT_EQ(Contents(keep), "the user's own file") << song;
  }
  // Nothing else was left in the folder.
  EXPECT_EQ(Names(dir_),
            (std::vector<std::string>{"broken.spc", "home", "hush.mdx", "keep.wav", "notes.txt"}));
  // A render that succeeds replaces it.
  const RunResult r =
      Run("render '" + Song("a.mdx", kLoopingSong) + "' -o '" + keep.string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(ReadWav(keep).valid);
}

TEST_F(CliTest, AnOutputThatIsASongAFolderALinkOrADeviceIsRefused) {
  const std::string song = Song("a.mdx", kLoopingSong);
  const std::string original = Contents(song);
  Write(dir_ / "target.wav", "linked file");
  fs::create_symlink(dir_ / "target.wav", dir_ / "link.wav");
  fs::create_directories(dir_ / "folder.wav");
  ASSERT_EQ(mkfifo((dir_ / "fifo.wav").c_str(), 0600), 0);
  struct Case {
    std::string out;
    std::string says;
  };
  const Case cases[] = {
      {song, "one of the songs"},
      {(dir_ / "folder.wav").string(), "is a folder"},
      {(dir_ / "link.wav").string(), "symbolic link"},
      {(dir_ / "fifo.wav").string(), "not a regular file"},
      {"/dev/null", "not a regular file"},
  };
  for (const auto& c : cases) {
    const RunResult r = Run("render '" + song + "' -o '" + c.out + "' --format wav");
    EXPECT_EQ(r.status, 2) << c.out << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.out << "\n" << r.output;
  }
  EXPECT_EQ(Contents(song), original);
  EXPECT_EQ(Contents(dir_ / "target.wav"), "linked file");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.wav"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(CliTest, SongsOfABatchNeverShareAnOutput) {
  fs::create_directories(dir_ / "a");
  fs::create_directories(dir_ / "b");
  fs::create_directories(dir_ / "out");
  const std::string x1 = Song("a/x.mdx", kLoopingSong);
  const std::string x2 = Song("b/x.mdx", "loop=31250 end=0 fade=6250 signal=1 value=0 channels=1");
  const std::string y = Song("y.mdx", kLoopingSong);
  const RunResult r =
      Run("render '" + x1 + "' '" + x2 + "' '" + y + "' -d '" + (dir_ / "out").string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Names(dir_ / "out"), (std::vector<std::string>{"x.mdx-2.wav", "x.mdx.wav", "y.wav"}));
  // Each file holds its own song.
  EXPECT_NE(Contents(dir_ / "out" / "x.mdx.wav"), Contents(dir_ / "out" / "x.mdx-2.wav"));
}

// The render is stopped by each signal while it writes; nothing is left and an
// existing file at the output stays as it was.
TEST_F(CliTest, AnInterruptedRenderLeavesNothingBehind) {
  const std::string song = Song("never.mdx", "loop=0 end=0 fade=6250 signal=0 value=0 channels=1");
  fs::create_directories(dir_ / "out");
  const auto out = dir_ / "out" / "never.wav";
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    Write(out, "older render");
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("HIBIKI_PLUGIN_DIR", HIBIKI_TEST_PLUGIN_DIR, 1);
      const std::string home = (dir_ / "home").string();
      execl(HIBIKI_CLI, HIBIKI_CLI, "--home", home.c_str(), "render", song.c_str(), "-o",
            out.c_str(), "--max-seconds", "86400", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Wait until the render has written a good part of its file.
    bool writing = false;
    for (int i = 0; i < 3000 && !writing; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      for (const auto& e : fs::directory_iterator(dir_ / "out")) {
        std::error_code ec;
        if (e.path() != out && fs::file_size(e.path(), ec) > 1000000) writing = true;
      }
    }
    EXPECT_TRUE(writing);
    kill(pid, signal);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == signal) << signal;
    EXPECT_EQ(Names(dir_ / "out"), std::vector<std::string>{"never.wav"}) << signal;
    EXPECT_EQ(Contents(out), "older render") << signal;
  }
}

}  // namespace

namespace {

// The gain a render prints: "ReplayGain -6.02 dB".
double PrintedGain(const std::string& output) {
  const size_t at = output.find("ReplayGain ");
  return at == std::string::npos ? std::nan("") : std::atof(output.c_str() + at + 11);
}

}  // namespace

// A whole song rendered keeps its gain at unity volume in the title catalog, for
// normalised playback; a render cut short keeps none.
TEST_F(CliTest, ARenderedSongKeepsItsUnityGainInTheCatalog) {
  Song("whole.mdx", kLoopingSong);
  const std::string cut = Song("cut.mdx", kLoopingSong);
  // Named from the current folder, as a user types it.
  cwd_ = dir_;
  const RunResult r = Run("render whole.mdx -o a.wav --volume 2048");
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(
      Run("render '" + cut + "' -o '" + (dir_ / "b.wav").string() + "' --max-seconds 1").status, 0);
  std::string catalogFolder;
  for (const auto& e : fs::recursive_directory_iterator(dir_ / "home"))
    if (e.path().filename() == "catalog.idx") catalogFolder = e.path().parent_path().string();
  ASSERT_FALSE(catalogFolder.empty());
  hibiki::PlainUiHost host;
  hibiki::TCatalog catalog(host);
  catalog.Init(catalogFolder);
  catalog.LoadIndex();
  const auto gain = catalog.StoredGain(dir_.string(), "whole.mdx");
  ASSERT_TRUE(gain);
  // Rendered at twice the volume: the song itself needs 6.02 dB more.
  EXPECT_NEAR(gain->GainDb, PrintedGain(r.output) + 6.02, 0.011);
  EXPECT_FALSE(catalog.StoredGain(dir_.string(), "cut.mdx"));

  // A song inside an archive keeps its gain under the archive's folder, as its title.
  archive_test::WriteBytes(
      (dir_ / "songs.zip").string(),
      archive_test::WriteWithLibarchive(
          "zip", {{"set/inzip.mdx", archive_test::ReadBytes((dir_ / "whole.mdx").string())}}));
  ASSERT_EQ(Run("render songs.zip/set/inzip.mdx -o c.wav").status, 0);
  catalog.LoadIndex();
  const auto packed = catalog.StoredGain((dir_ / "songs.zip" / "set").string(), "inzip.mdx");
  ASSERT_TRUE(packed);
  EXPECT_NEAR(packed->GainDb, gain->GainDb, 0.011);
}
