// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli run as a user runs it, with the stand-in Kagura library in the
// plugin folder: exit codes, WAV output measured for length, level and pitch,
// blank times, and playback on the null device.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CliFixture.h"
#include "gfx/PictureFile.h"

namespace {

using namespace cli_test;

TEST_F(CliTest, RendersLoopsAndFadeAtTheChosenRate) {
  const std::string song = Song("a.mdx", kLoopingSong);
  const auto out = dir_ / "a.wav";
  const RunResult r = Run("render '" + song + "' -o '" + out.string() + "' --rate 44100 --loops 2");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("音声デバイス"), std::string::npos) << r.output;  // no device needed
  const Wav wav = ReadWav(out);
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.rate, 44100u);
  // Two loops (1 s) and the 0.1 s fade, give or take one render block.
  EXPECT_NEAR(wav.left.size() / 44100.0, 1.1, 0.03);
  // The first 44100 samples are the two loops, before the fade begins. Pitch must stay at 250 Hz
  // after the change from 62500 to 44100 samples a second; a wrong ratio would shift it.
  EXPECT_NEAR(Frequency(wav.left, 0, 44100, 44100), 250.0, 1.0);
  EXPECT_NEAR(Peak(wav.left), 1000, 10);
  // The fade brings the end down.
  const std::vector<int16_t> tail(wav.left.end() - 441, wav.left.end());
  EXPECT_LT(Peak(tail), 200);
}

TEST_F(CliTest, NoFadeStopsAtTheLastLoopAndVolumeScales) {
  const std::string song = Song("a.mdx", kLoopingSong);
  const auto out = dir_ / "a.wav";
  // One loop is 0.5 s, so 24000 samples at 48000. Volume 512 is expected to halve the peak of 1000
  // seen in the test before.
  const RunResult r = Run("render '" + song + "' -o '" + out.string() +
                          "' --rate 48000 --loops 1 --no-fade --volume 512");
  ASSERT_EQ(r.status, 0) << r.output;
  const Wav wav = ReadWav(out);
  ASSERT_TRUE(wav.valid);
  EXPECT_NEAR(wav.left.size() / 48000.0, 0.5, 0.03);
  EXPECT_NEAR(Peak(wav.left), 500, 10);
  // 480 samples are the last 10 ms at this rate. Still being above 400 shows that no fade was
  // applied to the end.
  const std::vector<int16_t> tail(wav.left.end() - 480, wav.left.end());
  EXPECT_GT(Peak(tail), 400);  // ends abruptly
}

TEST_F(CliTest, BlankTimesSurroundTheSongAndMaxSecondsCutsIt) {
  // With loop and end both 0 the song goes on for ever, so --max-seconds is what ends the render.
  const std::string song = Song("never.mdx", "loop=0 end=0 fade=6250 signal=0 value=0 channels=1");
  fs::create_directories(dir_ / "out");
  // The -d option names a folder, and the output takes the song's name with a .wav extension. No
  // --rate is given, so 44100 is the rate the command picks itself.
  const RunResult r = Run("render '" + song + "' -d '" + (dir_ / "out").string() +
                          "' --head-ms 100 --tail-ms 200 --max-seconds 1");
  ASSERT_EQ(r.status, 0) << r.output;
  const Wav wav = ReadWav(dir_ / "out" / "never.wav");
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.rate, 44100u);
  // The limit covers the song and not the blanks: 100 ms are 4410 samples, 1 s is 44100 and 200 ms
  // are 8820, 57330 together. The count is exact, so the cut may not be rounded to a render block.
  EXPECT_EQ(wav.left.size(), 4410u + 44100u + 8820u);
  const auto [first, last] = AudibleSpan(wav.left);
  // The song has to sound from the very first sample after the leading blank, while its end is
  // allowed 200 samples of play.
  EXPECT_EQ(first, 4410u);
  EXPECT_NEAR(static_cast<double>(last), 4410.0 + 44100.0, 200.0);
}

// The limit counts the song's audio only: silence skipped before its first
// sound does not shorten it.
TEST_F(CliTest, MaxSecondsIsNotShortenedByTheSkippedLeadingSilence) {
  const std::string song = Song("late.mdx", "loop=0 end=0 fade=6250 signal=4 value=700 channels=1");
  const std::string out = (dir_ / "late.wav").string();
  const RunResult r = Run("render '" + song + "' -o '" + out + "' --max-seconds 2");
  ASSERT_EQ(r.status, 0) << r.output;
  const Wav wav = ReadWav(out);
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.left.size(), 2u * 44100u);
  EXPECT_LT(AudibleSpan(wav.left).first, 44100u / 50) << "the leading silence is skipped";
}

// A song that stays silent leaves no file and its own exit status; the songs
// after it are still rendered.
TEST_F(CliTest, ASilentSongIsNamedAndSkippedInABatch) {
  const std::string silent =
      Song("hush.mdx", "loop=0 end=18750 fade=6250 signal=2 value=0 channels=1");
  const std::string song = Song("a.mdx", kLoopingSong);
  fs::create_directories(dir_ / "out");
  const RunResult r = Run("render '" + silent + "' '" + song + "' -d '" + (dir_ / "out").string() +
                          "' --head-ms 100 --tail-ms 100");
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find(silent + ": the song is silent to its end"), std::string::npos)
      << r.output;
  EXPECT_FALSE(fs::exists(dir_ / "out" / "hush.wav"));
  EXPECT_TRUE(ReadWav(dir_ / "out" / "a.wav").valid) << r.output;
  // Alone, and cut by --max-seconds before anything was heard.
  const RunResult alone =
      Run("render '" + Song("late.mdx", "loop=0 end=0 fade=6250 signal=2 value=0 channels=1") +
          "' -o '" + (dir_ / "late.wav").string() + "' --max-seconds 1");
  EXPECT_EQ(alone.status, 3) << alone.output;
  EXPECT_FALSE(fs::exists(dir_ / "late.wav"));
}

TEST_F(CliTest, FailuresAndWrongUsage) {
  const std::string song = Song("a.mdx", kLoopingSong);
  const std::string out = (dir_ / "x.wav").string();
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {"", 2, "usage"},
      {"frobnicate", 2, "unknown command"},
      {"render '" + song + "'", 2, "usage"},
      {"render '" + song + "' -o '" + out + "' -d '" + dir_.string() + "'", 2, "usage"},
      {"render '" + song + "' -o '" + out + "' --format vorbis", 2, "unknown format"},
      {"render '" + song + "' -o '" + (dir_ / "x.aiff").string() + "'", 2,
       "unknown output extension"},
      {"render '" + song + "' -o '" + (dir_ / "x.mp3").string() + "' --format mp3 --rate 96000", 2,
       "cannot be written at 96000"},
      {"render '" + song + "' -o '" + (dir_ / "x.opus").string() + "' --rate 44100", 2,
       "cannot be written at 44100"},
      {"render '" + song + "' -o '" + out + "' --rate 0", 2, "--rate"},
      {"render '" + song + "' -o '" + out + "' --bogus", 2, "unknown option"},
      {"render '" + (dir_ / "missing.mdx").string() + "' -o '" + out + "'", 1, "no such file"},
      {"render '" + Song("text.txt", "") + "' -o '" + out + "'", 1, "not a song"},
      {"render '" + song + "' -o '" + (dir_ / "no" / "such" / "x.wav").string() + "'", 2,
       "no such folder"},
      {"play", 2, "usage"},
      {"play '" + song + "' --device radio", 2, "unknown device"},
      {"list", 2, "usage"},
      {"list '" + (dir_ / "no-such-folder").string() + "'", 1, "no such folder"},
      {"info", 2, "usage"},
      {"info '" + song + "' --mdx-driver mxdrv", 2, "unknown MDX driver"},
      {"render '" + song + "' -o '" + out + "' --mdx-driver", 2, "needs a value"},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  EXPECT_FALSE(fs::exists(out));
}

// A path that is not a regular file is named for what it is, and a relative
// name holding ":" and "\\" is a file of the current folder like any other.
TEST_F(CliTest, WhatIsNotASongFileIsNamedForWhatItIs) {
  fs::create_directories(dir_ / "folder.mdx");
  const std::string fifo = (dir_ / "pipe.mdx").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string out = (dir_ / "x.wav").string();
  const struct {
    std::string path, says;
  } cases[] = {
      {(dir_ / "folder.mdx").string(), "is a folder"},
      {fifo, "is a named pipe"},
      {"/dev/null", "is a device"},
      {(dir_ / "missing.mdx").string(), "no such file"},
  };
  for (const auto& c : cases) {
    for (const std::string& command : std::vector<std::string>{
             "info '" + c.path + "'", "render '" + c.path + "' -o '" + out + "'"}) {
      const RunResult r = Run(command);
      EXPECT_EQ(r.status, 1) << command << "\n" << r.output;
      EXPECT_NE(r.output.find(c.says), std::string::npos) << command << "\n" << r.output;
    }
  }
  Song("a:b\\c d.mdx", kLoopingSong);
  cwd_ = dir_;
  const RunResult r = Run("info 'a:b\\c d.mdx'");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("cnt3"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("DriverMode: 0"), std::string::npos) << r.output;
  cwd_.clear();
}

TEST_F(CliTest, MissingDriverLibraryFailsTheSong) {
  // The content does not matter: the plugin folder has no library for this kind of song, and the
  // message must name the one that is lacking.
  const auto spc = dir_ / "a.spc";
  std::ofstream(spc) << "not really";
  const RunResult r = Run("render '" + spc.string() + "' -o '" + (dir_ / "a.wav").string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("SNESAPU"), std::string::npos) << r.output;
}

// The tool's own errors follow the locale as the player's messages do.
TEST_F(CliTest, ErrorsFollowTheLocale) {
  struct TCase {
    const char* arguments;
    const char* japanese;
    const char* english;
  };
  const TCase cases[] = {
      {"frobnicate", "hibiki-cli: 不明なコマンド \"frobnicate\"",
       "hibiki-cli: unknown command \"frobnicate\""},
      {"info --loops", "hibiki-cli: 不明なオプション --loops",
       "hibiki-cli: unknown option --loops"},
      {"render a.mdx -o a.wav --rate 5", "hibiki-cli: --rate には",
       "hibiki-cli: --rate wants a whole number from"},
  };
  for (const TCase& c : cases) {
    for (const char* locale : {"ja_JP.UTF-8", "en_US.UTF-8", "C"}) {
      locale_ = locale;
      const RunResult r = Run(c.arguments);
      const bool japanese = std::string(locale).rfind("ja", 0) == 0;
      EXPECT_NE(r.output.find(japanese ? c.japanese : c.english), std::string::npos)
          << locale << ": " << r.output;
      EXPECT_EQ(r.status, 2) << c.arguments;
    }
  }
}

// Reading the title says nothing; the play request says once that the driver is missing.
TEST_F(CliTest, InfoOfASongWithoutItsDriverSaysSoOnce) {
  const auto pmd = dir_ / "x.m";
  std::ofstream(pmd) << "not really";
  locale_ = "ja_JP.UTF-8";
  const RunResult r = Run("info '" + pmd.string() + "'");
  EXPECT_EQ(r.status, 1);
  const std::string text = "PMDWin.soが組み込まれていません。";
  const auto first = r.output.find(text);
  ASSERT_NE(first, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(text, first + 1), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Title:"), std::string::npos) << r.output;  // no half record
}

// The installed command loads driver libraries from its own Plugins/ folder
// whatever the environment names.
TEST_F(CliTest, TheInstalledCommandIgnoresAnOtherPluginFolder) {
  const std::string demo = std::string(HIBIKI_BIN_DIR) + "/Demo/01_morning.mdx";
  ASSERT_TRUE(fs::exists(demo)) << demo;
  fs::create_directories(dir_ / "planted");
  locale_ = "ja_JP.UTF-8";
  const RunResult r = Run("info '" + demo + "'", HIBIKI_INSTALLED_CLI, (dir_ / "planted").string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("Kagura.soが見つからないか初期化できませんでした。"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("DriverMode:Kagura [Kagura.so]\n"), std::string::npos) << r.output;
}

// The MDX driver chosen for one run; the next run finds the setting as it was.
TEST_F(CliTest, MdxDriverOptionChoosesTheDriverForThatRun) {
  const std::string demo = std::string(HIBIKI_BIN_DIR) + "/Demo/01_morning.mdx";
  const RunResult chosen = Run("info '" + demo + "' --mdx-driver mxdrvg", HIBIKI_INSTALLED_CLI);
  EXPECT_EQ(chosen.status, 0) << chosen.output;
  EXPECT_NE(chosen.output.find("DriverMode: 4 (MXDRVg)\n"), std::string::npos) << chosen.output;
  EXPECT_NE(chosen.output.find("DriverMode:MXDRVg [mxdrv.so]\n"), std::string::npos)
      << chosen.output;
  const RunResult next = Run("info '" + demo + "'", HIBIKI_INSTALLED_CLI);
  EXPECT_NE(next.output.find("DriverMode: 0 (Kagura)\n"), std::string::npos) << next.output;
}

TEST_F(CliTest, InfoNamesDriverTitleAndReport) {
  const std::string song = Song("a.mdx", kLoopingSong, "\x83\x65\x83\x58\x83\x67 song");
  const RunResult r = Run("info '" + song + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("DriverMode: 0 (Kagura)\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Title: テスト song\n"), std::string::npos);
  EXPECT_NE(r.output.find("DriverMode:Kagura [Kagura.so]\n"), std::string::npos);
  EXPECT_NE(r.output.find("Filename=a.mdx ("), std::string::npos);
  EXPECT_NE(r.output.find("Title...\nテスト song\n"), std::string::npos) << r.output;
}

// Names and titles are printed with their control characters as "?": a song
// cannot colour, retitle or clear the terminal.
TEST_F(CliTest, ControlCharactersOfNamesAndTitlesNeverReachTheTerminal) {
  fs::create_directories(dir_ / "songs");
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J";
  const std::string song =
      Song("songs/e" + hostile + ".mdx", "loop=0 end=18750 fade=6250 signal=0 value=0 channels=1",
           "T\x07" + hostile +
               "\x9b"
               "31m");
  const std::string runs[] = {
      "info '" + song + "'",
      "list '" + (dir_ / "songs").string() + "'",
      "render '" + song + "' -d '" + (dir_ / "songs").string() + "'",
      "play '" + song + "' --device null --seconds 1",
      "info '" + (dir_ / ("missing" + hostile + ".mdx")).string() + "'",
  };
  for (const std::string& run : runs) {
    const RunResult r = Run(run);
    EXPECT_NE(r.output.find("?]0;owned"), std::string::npos) << run << "\n" << r.output;
    for (char c : r.output) {
      const auto b = static_cast<unsigned char>(c);
      // Line breaks and the play status's own carriage return are the program's.
      const bool own = c == '\n' || c == '\r';
      EXPECT_TRUE(b >= 0x20 || own) << run << ": byte " << int{b} << " in\n" << r.output;
      if (b < 0x20 && !own) break;
    }
  }
}

// hibiki-cli never writes the settings file, so it leaves one of another version
// where it is.
TEST_F(CliTest, AForeignSettingsFileIsLeftAlone) {
  const fs::path ini = dir_ / "home" / "Hibiki.ini";
  std::ofstream(ini) << "[SystemConfig]\nID=Hibiki\nVersion=1.00\n";
  const RunResult r = Run("info '" + Song("a.mdx", kLoopingSong) + "'");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(ini));
  for (const auto& entry : fs::directory_iterator(dir_ / "home"))
    EXPECT_EQ(entry.path().filename().string().find(".old"), std::string::npos) << entry.path();
}

// Without a settings file the data folder's sample folders are used, as the
// window uses them: the PDX bank of a song is found in <data>/MXDRV_PDX.
TEST_F(CliTest, AFreshDataFolderGivesTheDefaultSampleFolders) {
  const fs::path songs = fs::path(HIBIKI_TESTSONGS_DIR) / "mdx";
  if (!fs::exists(songs / "DRA02.MDX")) GTEST_SKIP() << "no test songs at " << songs;
  fs::create_directories(dir_ / "home" / "MXDRV_PDX");
  fs::copy_file(songs / "DRA00.PDX", dir_ / "home" / "MXDRV_PDX" / "DRA00.PDX");
  fs::copy_file(songs / "DRA02.MDX", dir_ / "DRA02.MDX");
  const RunResult r = Run("info '" + (dir_ / "DRA02.MDX").string() + "'", HIBIKI_INSTALLED_CLI);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(" loaded."), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir_ / "home" / "Hibiki.ini"));
}

// A relative name is a native path, whatever its characters.
TEST_F(CliTest, RelativeJapaneseNamesAreNativePaths) {
  fs::create_directories(dir_ / "jp");
  Song("jp/テスト.mdx", kLoopingSong);
  cwd_ = dir_;
  const RunResult inFolder = Run("info jp/テスト.mdx");
  EXPECT_EQ(inFolder.status, 0) << inFolder.output;
  EXPECT_NE(inFolder.output.find("DriverMode: 0 (Kagura)"), std::string::npos) << inFolder.output;
  cwd_ = dir_ / "jp";
  const RunResult bare = Run("info テスト.mdx");
  EXPECT_EQ(bare.status, 0) << bare.output;
}

// A device that cannot be used: the song plays on the null device with the
// message, the libraries' own complaints stay in the trace log, and the exit
// status says the device asked for was not used.
TEST_F(CliTest, PlayOnADeviceThatFailsSaysSoOnceAndExitsNonZero) {
  const std::string song = Song("a.mdx", "loop=0 end=18750 fade=6250 signal=0 value=0 channels=1");
  const fs::path conf = dir_ / "asound.conf";
  std::ofstream(conf) << "pcm.!default {\n  type hw\n  card 99\n}\n";
  setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  setenv("JACK_DEFAULT_SERVER", ("hibiki-none-" + std::to_string(::getpid())).c_str(), 1);
  // The message in the locale's language.
  const std::pair<const char*, const char*> languages[] = {
      {"ja_JP.UTF-8", "一時的に無音ドライバに切り替えました。"},
      {"en_US.UTF-8", "Switched to the silent driver for now."}};
  for (const auto& [locale, message] : languages)
    for (const char* device : {"stream", "pro"}) {
      SCOPED_TRACE(std::string(device) + " " + locale);
      locale_ = locale;
      const RunResult r = Run("play '" + song + "' --device " + device + " --seconds 2");
      EXPECT_EQ(r.status, 4) << r.output;
      const auto at = r.output.find(message);
      EXPECT_NE(at, std::string::npos) << r.output;
      EXPECT_EQ(r.output.find(message, at + 1), std::string::npos) << r.output;
      for (const char* noise : {"ALSA lib", "Cannot connect to server", "jack server", "JackShm"})
        EXPECT_EQ(r.output.find(noise), std::string::npos) << r.output;
      EXPECT_NE(r.output.find("a.mdx"), std::string::npos) << r.output;
    }
  unsetenv("ALSA_CONFIG_PATH");
  unsetenv("JACK_DEFAULT_SERVER");
}

// The streaming device's outputs: listed with the default first, and one of
// them chosen by name for the run.
TEST_F(CliTest, PlayListsTheOutputsAndPlaysOnTheOneNamed) {
  const std::string song = Song("a.mdx", "loop=0 end=18750 fade=6250 signal=0 value=0 channels=1");
  const fs::path conf = dir_ / "asound.conf";
  const fs::path second = dir_ / "second.raw";
  std::ofstream(conf) << "pcm.!default {\n  type null\n}\npcm.hibiki_second {\n  type file\n"
                         "  slave.pcm \"null\"\n  file \""
                      << second.string() << "\"\n  format \"raw\"\n}\npcm.null {\n  type null\n}\n";
  setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  setenv("JACK_DEFAULT_SERVER", ("hibiki-none-" + std::to_string(::getpid())).c_str(), 1);
  const RunResult list = Run("play --device-list");
  EXPECT_EQ(list.status, 0) << list.output;
  EXPECT_NE(list.output.find("ALSA: default\nALSA: hibiki_second\n"), std::string::npos)
      << list.output;
  const RunResult played = Run("play '" + song + "' --output 'ALSA: hibiki_second' --seconds 2");
  EXPECT_EQ(played.status, 0) << played.output;
  std::error_code ec;
  EXPECT_GT(fs::file_size(second, ec), 0u) << played.output;
  struct Case {
    std::string args;
    std::string says;
  };
  const Case wrong[] = {
      {"play '" + song + "' --output 'ALSA: hibiki_gone'", "no output named \"ALSA: hibiki_gone\""},
      {"play '" + song + "' --device null --output 'ALSA: default'", "--output names an output"},
      {"play --device-list '" + song + "'", "usage"},
  };
  for (const Case& c : wrong) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  unsetenv("ALSA_CONFIG_PATH");
  unsetenv("JACK_DEFAULT_SERVER");
}

TEST_F(CliTest, PlaysAFolderOnTheNullDeviceSongAfterSong) {
  fs::create_directories(dir_ / "songs");
  // 0.3 s songs that end by themselves.
  for (const char* name : {"songs/1.mdx", "songs/2.mdx"})
    Song(name, "loop=0 end=18750 fade=6250 signal=0 value=0 channels=1");
  Song("songs/readme.txt", "");
  const auto start = std::chrono::steady_clock::now();
  // The limit of 5 s is well above the playing time, so the command has to stop because the folder
  // is finished.
  const RunResult r = Run("play '" + (dir_ / "songs").string() + "' --device null --seconds 5");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.status, 0) << r.output;
  const auto first = r.output.find("1.mdx");
  const auto second = r.output.find("2.mdx");
  EXPECT_NE(first, std::string::npos) << r.output;
  EXPECT_NE(second, std::string::npos) << r.output;
  // The names are compared by position in the output, which shows the order of playing. The text
  // file in the same folder must not be mentioned at all.
  EXPECT_LT(first, second);
  EXPECT_EQ(r.output.find("readme"), std::string::npos);
  EXPECT_NE(r.output.find("loop 0  tempo 0"), std::string::npos) << r.output;
  // Real time on the null device: two 0.3 s songs, each rounded up to 0.2 s blocks.
  EXPECT_GT(seconds, 0.5);
  // Each song takes two 0.2 s blocks, about 0.8 s for both. More than 0.5 s means that both were
  // played at real speed, as one alone takes 0.4 s; less than 4 s means that the limit was not
  // what ended it.
  EXPECT_LT(seconds, 4.0);
}

TEST_F(CliTest, PlayStopsAfterTheGivenSeconds) {
  // The song has no end, so --seconds is what brings the command back; without it the read in Run
  // would wait for ever.
  const std::string song = Song("never.mdx", "loop=0 end=0 fade=6250 signal=0 value=0 channels=1");
  const RunResult r = Run("play '" + song + "' --device null --seconds 1");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("  00:0"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("loop 0"), std::string::npos);
}

TEST_F(CliTest, ListPrintsTheRowsAndTheSecondRunTakesTitlesFromTheCatalog) {
  fs::create_directories(dir_ / "songs" / "sub");
  Song("songs/a.mdx", kLoopingSong, "\x83\x65\x83\x58\x83\x67 song");
  Song("songs/b.mdx", kLoopingSong);
  Song("songs/c.spc", "");  // no SNESAPU library beside the stand-in Kagura
  Song("songs/readme.txt", "");
  const std::string songs = (dir_ / "songs").string();
  const std::vector<std::string> expected = {
      " < Directory > .. " + songs + "/", " < Directory > sub",
      "a.mdx          テスト song",       "b.mdx          Test song",
      " < Directory > .. " + songs + "/",
  };
  auto checkRows = [&](const RunResult& r) {
    ASSERT_EQ(r.status, 0) << r.output;
    size_t at = 0;
    for (const std::string& line : expected) {
      const size_t found = r.output.find(line + "\n", at);
      ASSERT_NE(found, std::string::npos) << line << "\n" << r.output;
      at = found + line.size();
    }
    EXPECT_NE(r.output.find(" - #:\\ Drive - Soundlake ________ no analyze\n"), std::string::npos);
    EXPECT_EQ(r.output.find("c.spc"), std::string::npos);
    EXPECT_EQ(r.output.find("readme"), std::string::npos);
  };
  checkRows(Run("list '" + songs + "'"));
  EXPECT_TRUE(fs::exists(dir_ / "home" / "Catalog" / "catalog.idx"));
  const auto dataSize = fs::file_size(dir_ / "home" / "Catalog" / "catalog.dat");

  // The songs change behind the catalog's back: the second run shows the stored
  // titles, so it read none of them, and stores nothing new.
  Song("songs/a.mdx", kLoopingSong, "Changed");
  Song("songs/b.mdx", kLoopingSong, "Changed");
  const RunResult second = Run("list '" + songs + "'");
  checkRows(second);
  EXPECT_EQ(second.output.find("Changed"), std::string::npos);
  EXPECT_EQ(fs::file_size(dir_ / "home" / "Catalog" / "catalog.dat"), dataSize);

  // A new song is read and the folder stored again.
  Song("songs/d.mdx", kLoopingSong, "New one");
  const RunResult third = Run("list '" + songs + "'");
  EXPECT_NE(third.output.find("d.mdx          New one\n"), std::string::npos) << third.output;
  EXPECT_EQ(third.output.find("Changed"), std::string::npos);
  EXPECT_GT(fs::file_size(dir_ / "home" / "Catalog" / "catalog.dat"), dataSize);
}

// Both catalog files damaged: the listing reads the titles from the songs, says
// so once with what fits the command line (there is no menu here), and leaves
// the files as they were.
TEST_F(CliTest, ADamagedCatalogIsToldOnceAndTheListingGoesOn) {
  fs::create_directories(dir_ / "songs");
  Song("songs/a.mdx", kLoopingSong, "Song A");
  const std::string songs = (dir_ / "songs").string();
  ASSERT_EQ(Run("list '" + songs + "'").status, 0);
  const fs::path catalog = dir_ / "home" / "Catalog";
  auto bytesOf = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const char* name : {"catalog.idx", "catalog.dat"}) {
    std::string bytes = bytesOf(catalog / name);
    ASSERT_GT(bytes.size(), 4u);
    bytes.replace(0, 4, "XXXX");
    std::ofstream(catalog / name, std::ios::binary) << bytes;
  }
  const std::string index = bytesOf(catalog / "catalog.idx"), data = bytesOf(catalog / "catalog.dat");

  for (const std::string locale : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
    locale_ = locale;
    const RunResult r = RunApart("list '" + songs + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.output.find("a.mdx          Song A\n"), std::string::npos) << r.output;
    // One line, naming the catalog's folder and no menu.
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_NE(r.errors.find(catalog.string()), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("catalog.idx"), std::string::npos) << r.errors;
    EXPECT_EQ(r.errors.find("menu"), std::string::npos) << r.errors;
    EXPECT_EQ(r.errors.find("メニュー"), std::string::npos) << r.errors;
  }
  EXPECT_EQ(bytesOf(catalog / "catalog.idx"), index);
  EXPECT_EQ(bytesOf(catalog / "catalog.dat"), data);
}

TEST_F(CliTest, ListsTheTestSongsWithTheirTitlesTheSameWayTwice) {
  const fs::path songs = fs::path(HIBIKI_TESTSONGS_DIR) / "mdx";
  // The song collection need not be present; without it the test is skipped and not failed.
  if (!fs::is_directory(songs)) GTEST_SKIP() << "no test songs at " << songs;
  // Everything but the drive rows, whose free space changes from run to run.
  auto rows = [](const std::string& output) {
    std::string kept, line;
    std::istringstream in(output);
    while (std::getline(in, line))
      if (line.rfind(" - ", 0) != 0) kept += line + "\n";
    return kept;
  };
  const RunResult first = Run("list '" + songs.string() + "'");
  ASSERT_EQ(first.status, 0) << first.output;
  for (const char* name : {"BOM_01.MDX", "DRA02.MDX", "KMSM037.mdx", "legato.mdx", "vol.mdx"}) {
    // The line break in front ties the name to the start of a row, so a title that mentions it
    // does not count.
    const size_t at = first.output.find(std::string("\n") + name);
    ASSERT_NE(at, std::string::npos) << name << "\n" << first.output;
    // Cuts out the row without its line breaks. With the break before it at 100 and the one after
    // it at 130, this takes 29 characters from position 101.
    const std::string line = first.output.substr(at + 1, first.output.find('\n', at + 1) - at - 1);
    EXPECT_GT(line.size(), 16u) << line;  // name, padding and a title
    EXPECT_EQ(line.find("[file not found]"), std::string::npos) << line;
  }
  EXPECT_EQ(first.output.find(".PDX"), std::string::npos);
  // The first run filled the catalog in the shared home, so this compares titles read from the
  // files with titles taken from the catalog.
  const RunResult second = Run("list '" + songs.string() + "'");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(rows(second.output), rows(first.output));
}

// The installed command finds the default skin and the program archive beside it.
TEST_F(CliTest, SkinPreviewDrawsAPictureOrSaysWhyNot) {
  const std::string out = (dir_ / "preview.png").string();
  const RunResult r = Run("skin-preview -o '" + out + "'", HIBIKI_INSTALLED_CLI);
  ASSERT_EQ(r.status, 0) << r.output;
  hibiki::TPicture picture;
  ASSERT_TRUE(hibiki::ReadPng(out, picture));
  EXPECT_EQ(picture.Width(), 640);
  EXPECT_EQ(picture.Height(), 380);

  fs::create_directories(dir_ / "skins");
  std::ofstream(dir_ / "skins/Bare.ski") << "[Grid]\nBG=255\n";  // no pictures anywhere
  const RunResult bare = Run("skin-preview '" + (dir_ / "skins/Bare.ski").string() + "' -o '" +
                                 (dir_ / "bare.png").string() + "'",
                             HIBIKI_INSTALLED_CLI);
  EXPECT_EQ(bare.status, 1) << bare.output;
  EXPECT_NE(bare.output.find("TitleBar_BG.bmp"), std::string::npos) << bare.output;
  EXPECT_FALSE(fs::exists(dir_ / "bare.png"));

  EXPECT_EQ(Run("skin-preview '" + (dir_ / "none.ski").string() + "' -o '" + out + "'",
                HIBIKI_INSTALLED_CLI)
                .status,
            1);
  EXPECT_EQ(Run("skin-preview", HIBIKI_INSTALLED_CLI).status, 2);
}

}  // namespace
