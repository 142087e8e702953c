// SPDX-License-Identifier: GPL-3.0-or-later
// The FMP adapter over our WinFMP library: load codes and their lines, sample
// banks from the configured folders, playing, the end of a song, loops, tempo
// through the work area, the mute map, the track display, titles, comments,
// bank names, credits and the driver report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AdapterFixture.h"
#include "FmpAssembler.h"
#include "drivers/DriverReport.h"
#include "drivers/fmp/FMP.h"
#include "records/PlayStatus.h"
#include "records/Visual.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

using testing::RecordingSink;

constexpr const char* kVoice =
    ".voice 01 01 01 01 00 7F 7F 7F 1F 1F 1F 1F 00 00 00 00 00 00 00 00 0F 0F 0F 0F 07\n";

std::vector<uint8_t> Song(const std::string& listing) {
  std::vector<uint8_t> song;
  std::string error;
  EXPECT_TRUE(fmpasm::Assemble(listing, &song, &error)) << error;
  return song;
}

// FM 1 and SSG 1 play; `loops` sends both round again.
std::vector<uint8_t> TwoParts(bool loops, const std::string& head = "") {
  const std::string a = loops ? " a" : "", b = loops ? " b" : "";
  return Song(head + kVoice + ".part fm1 a" + a + "\n.part ssg1 b" + b +
              "\na: tone 00 o4c:30 o4e:30 end\nb: voltab 0C o4g:60 end\n");
}

std::vector<uint8_t> Pvi(size_t blocks) {
  std::vector<uint8_t> bank(0x210 + 32 * blocks, 0x08);
  std::fill_n(bank.begin(), 0x210, uint8_t{0});
  bank[0x12] = static_cast<uint8_t>(blocks - 1);
  return bank;
}

class FmpAdapterTest : public testing::AdapterFixture<TFMP> {
 protected:
  void SetUp() override {
    Wire("hibiki-fmp-");
    FMPMDINI.PCMYM2608Path = (dir_ / "no-rhythm").string();
    ASSERT_TRUE(fmp_.Open(TFMP::kNativeRate));
  }
  double RenderRms(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    fmp_.Render(out.data(), frames, 1024);
    fmp_.Poll();
    double acc = 0;
    for (int16_t v : out) acc += double(v) * v;
    return std::sqrt(acc / double(out.size()));
  }
  int CountMessages(const std::string& text) {
    const auto m = host_.Messages();
    return static_cast<int>(std::count_if(m.begin(), m.end(), [&](const std::string& s) {
      return s.find(text) != std::string::npos;
    }));
  }

  TFMP& fmp_ = adapter_;
};

TEST_F(FmpAdapterTest, LoadCodesGiveTheirLinesAndDecideWhetherTheSongPlays) {
  struct Case {
    int32_t code;
    const char* text;
    bool plays;
  };
  const Case cases[] = {
      {0, "", true},
      {13, "", true},
      {16, "", true},
      {1, "FMPerr:ファイルを開けません", false},
      {2, "FMPerr:FMP以外の形式のファイルです", false},
      {3, "FMPerr:PVIを読み込めませんでした", true},
      {6, "FMPerr:PPZを読み込めませんでした", true},
      {8, "FMPerr:PVIファイルが異常です", true},
      {11, "FMPerr:PPZファイルが異常です", true},
      {99, "FMPerr:メモリが足りません", false},
      {4, "FMDerr(4):未定義（メールお願いします）", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(TFMP::LoadCodeText(c.code), c.text);
    EXPECT_EQ(TFMP::LoadCodePlays(c.code), c.plays);
  }
}

TEST_F(FmpAdapterTest, MissingPviWarnsAndPlaysAndIsFoundInTheSampleFolders) {
  const std::string path = Write("SONG.OVI", TwoParts(true, ".pvi DRUMS\n.comment Title\n"));
  host_.ClearMessages();
  ASSERT_TRUE(Play(path));
  EXPECT_EQ(CountMessages("FMPerr:PVIを読み込めませんでした"), 1);
  EXPECT_GT(RenderRms(20000), 100);
  EXPECT_FALSE(PlayStatus().Stopped);
  EXPECT_GT(fmp_.GetLength(), 0);
  TDriverReport report;
  TFMP::Report(report, dmFMP, &fmp_, &info_);
  EXPECT_NE(report.text.find("PVI_Filename=DRUMS.PVI not found."), std::string::npos)
      << report.text;
  EXPECT_NE(report.text.find("PPZ1_Filename=no use."), std::string::npos);
  EXPECT_NE(report.text.find("Comments...\r\nTitle"), std::string::npos) << report.text;

  // The 16th sample folder is searched too (empty ones before it are skipped).
  std::filesystem::create_directories(dir_ / "banks");
  Write("banks/drums.pvi", Pvi(4));
  FMPMDINI.PCMFMPPMDPath[15] = (dir_ / "banks").string();
  host_.ClearMessages();
  ASSERT_TRUE(Play(path));
  EXPECT_EQ(CountMessages("FMPerr"), 0);
  TDriverReport loaded;
  TFMP::Report(loaded, dmFMP, &fmp_, &info_);
  EXPECT_NE(loaded.text.find("PVI_Filename=DRUMS.PVI loaded."), std::string::npos) << loaded.text;
}

TEST_F(FmpAdapterTest, SongsThatAreNotFmpOrMissingFail) {
  // The message names what is wrong with the file, not a length that could not be measured.
  host_.ClearMessages();
  EXPECT_FALSE(Play(Write("TEXT.OVI", std::vector<uint8_t>(200, 'x'))));
  EXPECT_EQ(CountMessages("FMPerr:FMP以外の形式のファイルです"), 1);
  EXPECT_FALSE(Play((dir_ / "absent.opi").string()));
  EXPECT_EQ(CountMessages("FMPerr:ファイルを開けません"), 1);
  EXPECT_EQ(CountMessages("FMPerr:曲長の取得に失敗しました。"), 0);
}

TEST_F(FmpAdapterTest, EndLoopsTempoAndMutes) {
  ASSERT_TRUE(Play(Write("END.OVI", TwoParts(false))));
  for (int i = 0; i < 10 && !PlayStatus().Stopped; ++i) RenderRms(55467 / 2);
  EXPECT_TRUE(PlayStatus().Stopped);

  ASSERT_TRUE(Play(Write("LOOP.OVI", TwoParts(true))));
  for (int i = 0; i < 8; ++i) RenderRms(55467 / 2);
  EXPECT_FALSE(PlayStatus().Stopped);
  EXPECT_GE(PlayStatus().LoopCount, 1);

  // Tempo offsets reach the work area as the timer-B value of the speed every
  // driver gives them, 2^(offset/64) (the song's timer B is 0xCA, 54 counts
  // short of 256): a quarter at -128, never racing at the top.
  TVisual visual;
  for (const auto& [offset, shown] :
       {std::pair{-128, 40}, std::pair{100, 238}, std::pair{20, 213}}) {
    fmp_.SetTempo(offset);
    RenderRms(100);
    fmp_.GetSongInfo(visual);
    EXPECT_EQ(visual.Tempo, shown) << offset;
  }
  fmp_.SetTempo(0);

  // Muting FM 1 and SSG 1 (channel 3) leaves silence.
  fmp_.SetChannelMute(0, true);
  fmp_.SetChannelMute(3, true);
  fmp_.Seek(0);
  RenderRms(2000);
  EXPECT_LT(RenderRms(20000), 20);
  fmp_.SetChannelMute(0, false);
  fmp_.SetChannelMute(3, false);
  fmp_.Seek(0);
  EXPECT_GT(RenderRms(20000), 100);
  // The mute map differs from the display map on channels 6 and 7.
  EXPECT_EQ(TFMP::MutePart(6), -1);
  EXPECT_EQ(TFMP::DisplayPart(6), 10);
  EXPECT_EQ(TFMP::MutePart(7), 21);
  EXPECT_EQ(TFMP::DisplayPart(7), 6);
  EXPECT_EQ(TFMP::MutePart(8), 3);
  EXPECT_EQ(TFMP::MutePart(12), -1);
  fmp_.SetChannelMute(6, true);  // no part: nothing happens
  EXPECT_GT(RenderRms(20000), 100);
}

TEST_F(FmpAdapterTest, TrackDisplayShowsNotesFromThePartRecords) {
  ASSERT_TRUE(Play(Write("SONG.OVI", TwoParts(true))));
  RenderRms(2000);
  TVisual visual;
  sink_.keyOns.clear();
  fmp_.GetTrackInfo(visual);
  // FM 1 plays note 0x30: key code 48.
  EXPECT_EQ(visual.Channels[0].KeyCode, 48);
  EXPECT_EQ(visual.Channels[0].Voice, 0);
  EXPECT_EQ(visual.Channels[0].Panpot, 3);
  EXPECT_EQ(visual.Channels[0].Line1.rfind("K 48 D:   0   Pitch:   0 Data:", 0), 0u)
      << visual.Channels[0].Line1;
  EXPECT_EQ(visual.Channels[0].Line2.rfind("@  0 v 25-100 Freq:", 0), 0u)
      << visual.Channels[0].Line2;
  EXPECT_EQ(visual.Pitch[0], 48 * 64);
  // SSG 1 on channel 3: volume 12 (v - 1) x 8.
  EXPECT_NE(std::find(sink_.keyOns.begin(), sink_.keyOns.end(), std::make_pair(3, 96)),
            sink_.keyOns.end());
  EXPECT_EQ(visual.Channels[3].KeyCode, 0x37);
  // Unused parts are silent on the display; channels 8..15 have no text.
  EXPECT_NE(std::find(sink_.keyOffs.begin(), sink_.keyOffs.end(), 1), sink_.keyOffs.end());
  EXPECT_EQ(visual.Channels[1].Line1, "K  0 D:   0   Pitch:   0 Data:0000:000000");
  EXPECT_TRUE(visual.Channels[8].Line1.empty());
  // Asked again with nothing changed: no second key-on.
  sink_.keyOns.clear();
  fmp_.GetTrackInfo(visual);
  EXPECT_EQ(
      std::count_if(sink_.keyOns.begin(), sink_.keyOns.end(), [](auto k) { return k.first == 0; }),
      0);
}

TEST_F(FmpAdapterTest, VelocityAndPanRules) {
  uint8_t record[236] = {};
  auto put = [&](int at, int32_t v) { std::memcpy(record + at, &v, 4); };
  put(winfmp::kPartVolume, 21);
  put(winfmp::kPartPan, 0x80);
  EXPECT_EQ(TFMP::Velocity(0, record), 84);
  EXPECT_EQ(TFMP::Velocity(9, record), 84);
  EXPECT_EQ(TFMP::Velocity(7, record), 42);
  EXPECT_EQ(TFMP::Velocity(6, record), 21);
  EXPECT_EQ(TFMP::Velocity(4, record), 168);
  EXPECT_EQ(TFMP::Pan(0, record), 1);
  EXPECT_EQ(TFMP::Pan(4, record), 3);
  EXPECT_EQ(TFMP::Pan(7, record), 3);
  put(winfmp::kPartVolume2, 7);  // the alternative volume wins; SSG halves it, rounding up
  EXPECT_EQ(TFMP::Velocity(4, record), 4);
  EXPECT_EQ(TFMP::Velocity(0, record), 28);
  put(winfmp::kPartPan, 0x40);
  EXPECT_EQ(TFMP::Pan(10, record), 2);
  put(winfmp::kPartPan, 0);
  EXPECT_EQ(TFMP::Pan(10, record), 0);
}

TEST_F(FmpAdapterTest, TitlesCommentsNamesAndCredits) {
  const std::string named =
      Write("NAMED.OVI",
            Song(".flags 02\n.pvi DRUMS\n.ppz VOICES\n.comment Title\n.comment Me\n.comment You\n"
                 ".comment Fourth\n.part fm1 a\na: r:10 end\n"));
  const std::string empty = Write("EMPTY.OPI", Song(".layout opn\n.part fm1 a\na: r:10 end\n"));
  EXPECT_EQ(fmp_.FileTitle(named), "Title|Me|You");
  EXPECT_EQ(fmp_.FileComment(named), "Title|Me|You");
  EXPECT_EQ(fmp_.FileTitle(empty), "");  // the file information names it
  EXPECT_EQ(fmp_.FileComment(empty), "");
  EXPECT_EQ(fmp_.FileTitle((dir_ / "absent.ovi").string()), "");
  EXPECT_EQ(fmp_.DefinedPviName(named), "DRUMS.PVI");
  EXPECT_EQ(fmp_.DefinedPpzName(named), "VOICES.PVI");
  EXPECT_EQ(fmp_.DefinedPviName(empty), "");
  std::string title, comment;
  ASSERT_TRUE(fmp_.ReadTitle(named, &title, &comment));
  EXPECT_EQ(title, "Title|Me|You");
  // Shift-JIS text: a trail byte that looks like CR or '|' stays as it is.
  const std::string sjis =
      Write("SJIS.OVI", Song(".comment \x83\x0D\x83\x41\n.part fm1 a\na: r:10 end\n"));
  EXPECT_EQ(fmp_.FileComment(sjis), "\x83\x0D\x83\x41|");

  const std::string credits = fmp_.GetCredits();
  EXPECT_EQ(credits.rfind("FMP for Windows 「FMPWin」\r\nVer1.00 InterfaceVer0.20\r\n", 0), 0u)
      << credits;
  EXPECT_NE(credits.find("YM2608 RhythmSample not found."), std::string::npos);
  EXPECT_FALSE(fmp_.RhythmLoaded());
}

}  // namespace
}  // namespace hibiki

namespace hibiki {
namespace {

// Version checks against a library that tells only its versions.
class FmpVersionTest : public testing::AdapterFixture<TFMP> {
 protected:
  void SetUp() override {
    Wire("hibiki-fmp-version-");
    setenv("HIBIKI_PLUGIN_DIR", HIBIKI_FAKE_WINFMP_DIR, 1);
  }
  void TearDown() override {
    unsetenv("HIBIKI_FAKE_FMP_INTERFACE");
    unsetenv("HIBIKI_FAKE_FMP_VERSION");
    setenv("HIBIKI_PLUGIN_DIR", HIBIKI_PLUGIN_DIR, 1);
    AdapterFixture::TearDown();
  }
  std::vector<std::string> Open(const char* interfaceVersion, const char* version) {
    setenv("HIBIKI_FAKE_FMP_INTERFACE", interfaceVersion, 1);
    setenv("HIBIKI_FAKE_FMP_VERSION", version, 1);
    host_.ClearMessages();
    EXPECT_FALSE(adapter_.Open(TFMP::kNativeRate));  // refused, or lacking entry points
    adapter_.Close();
    return host_.Messages();
  }
};

TEST_F(FmpVersionTest, InterfaceVersionsOutsideTheWindowAreRefusedAndVersion14Warns) {
  const std::string refused = "WinFMP.soはVer0.07～0.99を使用してください。";
  const std::string broken = "WinFMP.soが破損しています。";
  const std::string warning =
      "WinFMP.so "
      "Ver0.14は推奨されないバージョンです。\rVer0.13以前かVer0.15以降を使うことをおすすめします。";
  auto has = [](const std::vector<std::string>& m, const std::string& text) {
    return std::any_of(m.begin(), m.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  };
  for (const char* v : {"6", "100"}) {
    const auto m = Open(v, "100");
    EXPECT_TRUE(has(m, refused)) << v;
    EXPECT_FALSE(has(m, broken)) << v;
  }
  // Inside the window the version passes; this library then lacks the other entry points.
  auto m = Open("7", "100");
  EXPECT_FALSE(has(m, refused));
  EXPECT_FALSE(has(m, warning));
  EXPECT_TRUE(has(m, broken));
  m = Open("99", "14");
  EXPECT_TRUE(has(m, warning));
  EXPECT_TRUE(has(m, broken));
}

}  // namespace
}  // namespace hibiki
