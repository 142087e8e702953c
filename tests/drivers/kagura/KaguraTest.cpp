// SPDX-License-Identifier: GPL-3.0-or-later
// The Kagura adapter over our real Kagura library: loading songs and their PDX
// banks by the candidate rules, messages, sound, the track display and credits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "MmlCompiler.h"
#include "PdxWriter.h"
#include "drivers/gFileInfo.h"
#include "drivers/kagura/Kagura.h"
#include "engine/driver/SndDrv.h"
#include "records/PlayStatus.h"
#include "records/Visual.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Each test writes a small compiled song, and where needed a drum bank, into a private folder,
// points the shared file information at the song and drives one adapter through load, render and
// query. Results are read from three places: the adapter itself, the shared play status, and the
// messages kept by the quiet UI host. Play has to succeed before rendering or track queries mean
// anything. The song has one FM track and one PCM track of four quarter notes each, and its bank
// name is a placeholder that every written copy replaces.
const char* kSong = R"(#title "Adapter test"
#pcmfile "PDXNAME"
@0 = { 31 0 0 15 0 0 0 1 0 0 0   31 0 0 15 0 127 0 1 0 0 0
       31 0 0 15 0 127 0 1 0 0 0  31 0 0 15 0 127 0 1 0 0 0   7 0 1 }
A t150 @0 v15 o4 L a4 b4 >c4 d4
P F4 v8 L n0,4 n1,4 n0,4 n1,4
)";

class KaguraTest : public ::testing::Test {
 protected:
  // The plugin folder must be in the environment and the global state reset before Open. The
  // adapter is opened last, when host and file information are already in the context. The folder
  // name carries the process id and the test name, so tests running in parallel do not overwrite
  // each other's files.
  void SetUp() override {
    setenv("HIBIKI_PLUGIN_DIR", HIBIKI_PLUGIN_DIR, 1);
    ResetSettingsToDefaults();
    host_.SetQuiet(true);
    sdResetForTests();
    sdSetUiHost(&host_);
    sdSetFileInfo(&info_);
    context_.SetUiHost(&host_);
    context_.SetFileInfo(&info_);
    SetFileInfoServices({});
    dir_ = fs::temp_directory_path() /
           ("hibiki-kagura-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "song");
    fs::create_directories(dir_ / "banks");
    MainINI.SystemConfig.DSoundSafeTime = 200;
    ASSERT_TRUE(kagura_.Open(62500));
  }
  // The services are cleared here as well as in SetUp because one test installs lambdas that
  // capture the fixture; left installed, they would point at a destroyed object.
  void TearDown() override {
    kagura_.Close();
    SetFileInfoServices({});
    sdResetForTests();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Overwrites the same test.mdx on each call, so only the latest song exists. An empty name gives
  // a song that names no bank. The compile check is an EXPECT since gtest's fatal assertions
  // cannot be used in a function that returns a value.
  std::string WriteSong(const std::string& pdxName) {
    std::string src = kSong;
    src.replace(src.find("PDXNAME"), 7, pdxName);
    const auto r = mml::CompileMml(src);
    EXPECT_TRUE(r.ok) << r.error;
    const auto path = dir_ / "song" / "test.mdx";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the path is handed out.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(r.mdx.data()),
               static_cast<std::streamsize>(r.mdx.size()));
    return path.string();
  }
  void WritePdx(const fs::path& path) {
    const auto bytes = pdx::BuildDrumPdx();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // LoadAndPlay takes no path: the song is found through the file information in the context, so
  // SetFile has to come first. The play status is global and is cleared by hand, or an earlier
  // song's stop or loop count would be read as this one's.
  bool Play(const std::string& path) {
    PlayStatus().Stopped = false;
    PlayStatus().FadeStarted = false;
    PlayStatus().LoopCount = 0;
    info_.SetFile(path);
    info_.ReadTitles();
    kagura_.ApplySettings();
    kagura_.SetTempo(0);
    return kagura_.LoadAndPlay();
  }
  // Root mean square over both channels of interleaved stereo, summed in double so that a second
  // of squared samples cannot overflow. Frames must be above zero, as the sum is divided by the
  // sample count.
  double RenderRms(int frames) {
    std::vector<int16_t> buf(static_cast<size_t>(frames) * 2);
    kagura_.Render(buf.data(), frames, 1024);
    double s = 0;
    for (auto v : buf) s += double(v) * v;
    return std::sqrt(s / double(buf.size()));
  }

  PlainUiHost host_;
  TgFileInfo info_;
  // Declared before the adapter, which is constructed from it; members are destroyed in reverse
  // order, so the context also outlives the adapter.
  TDriverContext context_{PlayStatus()};
  TKagura kagura_{context_};
  fs::path dir_;
};

TEST_F(KaguraTest, PlaysASongWithItsBank) {
  WritePdx(dir_ / "song" / "drums.pdx");
  ASSERT_TRUE(Play(WriteSong("drums.pdx")));
  EXPECT_TRUE(kagura_.PdxLoaded());
  EXPECT_EQ(kagura_.PdxFileName(), (dir_ / "song" / "drums.pdx").string());
  EXPECT_GT(kagura_.MdxFileSize(), 0);
  EXPECT_GT(RenderRms(62500), 300.0);
  kagura_.Poll();
  EXPECT_FALSE(PlayStatus().Stopped);
  // One pass is four quarter notes of 48 ticks: 4 x 48 = 192.
  EXPECT_EQ(kagura_.GetLength(), 192);
  EXPECT_GT(kagura_.GetPosition(), 0);
  // Channels 0 to 7 are FM and are muted; 8 to 15 are PCM and stay audible.
  for (int c = 0; c < 16; ++c) kagura_.SetChannelMute(c, c < 8);
  EXPECT_GT(RenderRms(62500), 50.0) << "the drums alone";
}

TEST_F(KaguraTest, PdxCandidatesInOrder) {
  KaguraINI.PDXFilePath = (dir_ / "banks").string();
  // The order shown is full name beside the song, full name in the bank folder, then the name cut
  // to eight characters in the same two folders. LongBankName thus falls back to LongBank. Each
  // case leaves out the winners of the earlier steps so that the next one has to be taken.
  struct Case {
    const char* name;  // as stored in the song
    std::vector<fs::path> present;
    fs::path expected;
  } cases[] = {
      {"LongBankName",
       {"song/LongBankName.pdx", "banks/LongBankName.pdx", "song/LongBank.pdx"},
       "song/LongBankName.pdx"},
      {"LongBankName.PDX",
       {"banks/LongBankName.pdx", "song/LongBank.pdx"},
       "banks/LongBankName.pdx"},
      {"\\LongBankName", {"song/LongBank.pdx", "banks/LongBank.pdx"}, "song/LongBank.pdx"},
      {"LongBankName", {"banks/LongBank.pdx"}, "banks/LongBank.pdx"},
      {"dra00", {"song/DRA00.PDX"}, "song/DRA00.PDX"},  // letter case differs
  };
  for (const auto& c : cases) {
    // Both folders are emptied for each case, since a bank left from the previous one could win.
    // They must exist again before writing, because an output stream creates no folders.
    fs::remove_all(dir_ / "song");
    fs::remove_all(dir_ / "banks");
    fs::create_directories(dir_ / "song");
    fs::create_directories(dir_ / "banks");
    for (const auto& p : c.present) WritePdx(dir_ / p);
    ASSERT_TRUE(Play(WriteSong(c.name))) << c.name;
    EXPECT_EQ(kagura_.PdxFileName(), (dir_ / c.expected).string()) << c.name;
    EXPECT_TRUE(kagura_.PdxLoaded()) << c.name;
  }
}

TEST_F(KaguraTest, OnlineSongsPreferTheCatalogBankFolder) {
  fs::create_directories(dir_ / "netpdx");
  TgFileInfoServices s;
  // Joining an empty last component leaves a trailing separator on the folder path.
  s.OnlineSongFolder = [this] { return (dir_ / "song" / "").string(); };
  s.OnlinePdxFolder = [this] { return (dir_ / "netpdx" / "").string(); };
  SetFileInfoServices(s);
  WritePdx(dir_ / "netpdx" / "kit.pdx");
  WritePdx(dir_ / "song" / "kit.pdx");
  const auto song = WriteSong("kit");
  // After the rename no test.mdx is left, so the load below succeeds only if the online path is
  // mapped to networkdownload.mdx in the online song folder.
  fs::rename(song, dir_ / "song" / "networkdownload.mdx");
  ASSERT_TRUE(Play("#:\\x\\test.mdx"));
  EXPECT_EQ(kagura_.PdxFileName(), (dir_ / "netpdx" / "kit.pdx").string());
}

TEST_F(KaguraTest, MissingBanksAndBadSongsAreReported) {
  // A missing bank is no load failure: the song plays and only a message tells of it, with .pdx
  // added to the stored name.
  ASSERT_TRUE(Play(WriteSong("absent")));
  EXPECT_FALSE(kagura_.PdxLoaded());
  auto msgs = host_.Messages();
  ASSERT_FALSE(msgs.empty());
  EXPECT_NE(msgs.back().find("NotFound absent.pdx"), std::string::npos);
  host_.ClearMessages();
  ASSERT_TRUE(Play(WriteSong("")));  // no name: the default bank "bos" is quietly absent
  EXPECT_TRUE(host_.Messages().empty());
  const auto bad = dir_ / "song" / "bad.mdx";
  std::ofstream(bad) << "no title terminator here";
  EXPECT_FALSE(Play(bad.string()));
  msgs = host_.Messages();
  ASSERT_FALSE(msgs.empty());
  EXPECT_NE(msgs.back().find("not an MDX"), std::string::npos);
}

// File names reach the information line as the file system spells them (UTF-8),
// bank names from a song's header as the CP932 text they are.
TEST_F(KaguraTest, MessagesKeepJapaneseNamesReadable) {
  const fs::path folder = dir_ / "曲集 ドラム";
  fs::create_directories(folder);
  const std::string missing = (folder / "無い.mdx").string();
  EXPECT_FALSE(Play(missing));
  auto msgs = host_.Messages();
  ASSERT_FALSE(msgs.empty());
  EXPECT_NE(msgs.back().find(missing), std::string::npos) << msgs.back();
  host_.ClearMessages();
  ASSERT_TRUE(Play(WriteSong("\x83\x68\x83\x89\x83\x80")));  // "ドラム" in CP932
  msgs = host_.Messages();
  ASSERT_FALSE(msgs.empty());
  EXPECT_EQ(msgs.back(), "NotFound ドラム.pdx");
}

TEST_F(KaguraTest, TrackDisplayAndCredits) {
  ASSERT_TRUE(Play(WriteSong("")));
  // 6000 frames at 62500 Hz are 96 ms, well inside the first quarter note of 400 ms at tempo 150,
  // so the display must show the opening a.
  RenderRms(6000);
  TVisual v{};
  kagura_.GetTrackInfo(v);
  EXPECT_NE(v.Channels[0].Line1.find("@0"), std::string::npos) << v.Channels[0].Line1;
  EXPECT_NE(v.Channels[0].Line2.find("o4a"), std::string::npos) << v.Channels[0].Line2;
  // The note o4a is number 54 = 4 x 12 + 6. The YM2151 key code skips every fourth value, so step
  // 6 becomes 8 and octave 4 gives 0x48.
  EXPECT_EQ(v.Channels[0].KeyCode, 0x48);
  EXPECT_EQ(v.Channels[0].Panpot, 3);
  // Pitch counts 64 units per semitone from the C of octave 0: 54 + 3 = 57 = 4 x 12 + 9, the a of
  // octave 4.
  EXPECT_EQ(v.Pitch[0], (54 + 3) * 64);
  for (int c = 8; c < 16; ++c)
    EXPECT_TRUE(v.Channels[c].Line1.empty() && v.Channels[c].Line2.empty());
  kagura_.GetSongInfo(v);
  EXPECT_EQ(v.Tempo, mml::TimerBForBpm(150));
  const auto credits = kagura_.GetCredits();
  EXPECT_NE(credits.find("Kagura.so MXDRV Emulator Ver0.11\r\n\r\n"), std::string::npos);
  EXPECT_NE(credits.find("Hibiki's own"), std::string::npos);
}

}  // namespace
}  // namespace hibiki
