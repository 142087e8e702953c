// SPDX-License-Identifier: GPL-3.0-or-later
// The PMD adapter over our PMDWin library: load codes and their lines, playing,
// the end of a song, loops, tempo through the work area, mutes, the track
// display, titles and comments, credits and the driver report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "AdapterFixture.h"
#include "PmdSongBuilder.h"
#include "drivers/DriverReport.h"
#include "drivers/gFileInfo.h"
#include "drivers/pmd/PMD.h"
#include "engine/driver/SndDrv.h"
#include "records/PlayStatus.h"
#include "records/Visual.h"
#include "records/VisualSink.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;
using pmd::testing::SongBuilder;

using testing::RecordingSink;

// Small PMD songs are built from raw part data and a list of strings, written to a file and played
// through the adapter. Rendering is followed by a poll, after which the tests read the play
// status, the display records and the notes recorded by the sink. One FM part and one SSG part are
// enough for this, as all other parts stay unused. Title, comment and sample names are read
// straight from a file path and need no playing song.
std::vector<uint8_t> Song(bool loops, std::vector<std::string> strings = {}) {
  std::vector<uint8_t> a = {0xFC, 0xFF, 100, 0xFF, 0x01, 0xFD, 100};
  // 0xF6 marks the point the part returns to at its end, so it must stand before the notes.
  // Without it the song is over at the closing 0x80.
  if (loops) a.push_back(0xF6);
  a.insert(a.end(), {0x45, 48, 0x47, 48, 0x80});
  return SongBuilder()
      .Part(0, a)
      .Part(6, {0xFD, 12, 0x39, 96, 0x80})
      .Strings(std::move(strings))
      .Build();
}

class PmdAdapterTest : public testing::AdapterFixture<TPMD> {
 protected:
  void SetUp() override {
    Wire("hibiki-pmd-");
    // Points the rhythm samples at a folder the test never creates, so the outcome does not depend
    // on samples installed on the machine; the credits test relies on their absence.
    FMPMDINI.PCMYM2608Path = (dir_ / "no-rhythm").string();
    ASSERT_TRUE(pmd_.Open(TPMD::kNativeRate));
  }
  // Also polls, so a call with few frames serves to bring the play status up to date as well as to
  // measure loudness. The frame count must be above zero.
  double RenderRms(int frames, int volume = 1024) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    pmd_.Render(out.data(), frames, volume);
    pmd_.Poll();
    double acc = 0;
    for (int16_t v : out) acc += double(v) * v;
    return std::sqrt(acc / double(out.size()));
  }

  // Another name for the adapter in the base class, which is constructed before this reference is
  // bound.
  TPMD& pmd_ = adapter_;
};

TEST_F(PmdAdapterTest, LoadCodesGiveTheirLinesAndDecideWhetherTheSongPlays) {
  struct Case {
    int32_t code;
    const char* text;
    bool plays;
  };
  // Three groups: codes without text play silently, trouble with a sample file such as 3, 7 or 12
  // warns and still plays, and the rest refuse the song. A code without an entry of its own, such
  // as 10, has its number put into the line.
  const Case cases[] = {
      {0, "", true},
      {14, "", true},
      {17, "", true},
      {1, "PMDerr:ファイルを開けません", false},
      {2, "PMDerr:PMD以外の形式のファイルです", false},
      {3, "PMDerr:PPCを読み込めませんでした", true},
      {7, "PMDerr:PPZ2を読み込めませんでした", true},
      {12, "PMDerr:PPZ2ファイルが異常です", true},
      {99, "PMDerr:メモリが足りません", false},
      {999, "PMDerr:未定義（メールお願いします）", false},
      {10, "PMDerr(10):未定義（メールお願いします）", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(TPMD::LoadCodeText(c.code), c.text);
    EXPECT_EQ(TPMD::LoadCodePlays(c.code), c.plays);
  }
}

TEST_F(PmdAdapterTest, MissingSampleFileWarnsOnceAndTheSongPlays) {
  // The first three strings are the names of sample files, the third being the PPC. That file is
  // not written here, so loading it has to fail.
  const std::string path = Write("SONG.M2", Song(true, {"", "", "VOICE.PPC", "Title"}));
  host_.ClearMessages();
  ASSERT_TRUE(Play(path));
  const auto messages = host_.Messages();
  // Counts the lines instead of just finding one, so a warning given twice also fails.
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) {
                            return m.find("PMDerr:PPCを読み込めませんでした") != std::string::npos;
                          }),
            1);
  EXPECT_GT(RenderRms(20000), 100);
  EXPECT_FALSE(PlayStatus().Stopped);
  EXPECT_GT(pmd_.GetLength(), 0);

  TDriverReport report;
  TPMD::Report(report, dmPMD, &pmd_, &info_);
  EXPECT_NE(report.text.find("PCM,PPC_Filename=VOICE.PPC"), std::string::npos);
  // The PPS name in the song is empty, and the report says so in words instead of leaving the
  // field blank.
  EXPECT_NE(report.text.find("PPS_Filename=no use."), std::string::npos);
  EXPECT_NE(report.text.find("Title   :Title"), std::string::npos);
}

// A file with a PMD name that holds no PMD song is named as such.
TEST_F(PmdAdapterTest, SongsThatAreNotPmdOrMissingFail) {
  // One file long enough to hold a header and one of a single byte: both must end in the same
  // message and not in a read past the data.
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>(200, 'x'), std::vector<uint8_t>{0x01}}) {
    host_.ClearMessages();
    EXPECT_FALSE(Play(Write("TEXT.M", bytes)));
    // Compares the whole list, so a second message beside the expected one would fail too. That is
    // why it is cleared in each round.
    EXPECT_EQ(host_.Messages(), std::vector<std::string>{"PMDerr:PMD以外の形式のファイルです"});
  }
  EXPECT_FALSE(Play((dir_ / "absent.m").string()));
}

TEST_F(PmdAdapterTest, EndLoopsTempoAndMutes) {
  ASSERT_TRUE(Play(Write("END.M", Song(false))));
  // Each step is half a second at the native rate. The song must end within ten of them, and the
  // limit keeps the loop finite if it does not.
  for (int i = 0; i < 10 && !PlayStatus().Stopped; ++i) RenderRms(55467 / 2);
  EXPECT_TRUE(PlayStatus().Stopped);  // parts over: the song has ended

  ASSERT_TRUE(Play(Write("LOOP.M", Song(true))));
  for (int i = 0; i < 12; ++i) RenderRms(55467 / 2);
  EXPECT_FALSE(PlayStatus().Stopped);
  EXPECT_GE(PlayStatus().LoopCount, 1);

  // Tempo offsets scale the song's tempo value (100) by the speed every driver
  // gives them: a quarter at -128 (the song never halts), 2^(20/64) at +20.
  TVisual visual;
  pmd_.SetTempo(-128);
  // A few frames are rendered after each change so that the work area, from which the shown tempo
  // is read, has taken the new value. Loudness is of no interest here.
  RenderRms(100);
  pmd_.GetSongInfo(visual);
  EXPECT_EQ(visual.Tempo, 25);
  pmd_.SetTempo(20);
  RenderRms(100);
  pmd_.GetSongInfo(visual);
  EXPECT_EQ(visual.Tempo, 124);
  pmd_.SetTempo(0);

  // Muting FM 1 (part 0) and SSG 1 (channel 3 = part 6) leaves silence.
  pmd_.SetChannelMute(0, true);
  pmd_.SetChannelMute(3, true);
  // Going back to the start after the mute makes both measurements cover the same notes, once
  // silent and once audible.
  pmd_.Seek(0);
  EXPECT_LT(RenderRms(20000), 20);
  pmd_.SetChannelMute(0, false);
  pmd_.SetChannelMute(3, false);
  pmd_.Seek(0);
  EXPECT_GT(RenderRms(20000), 100);
  // Channels and PMD parts are numbered differently. SSG channels lie three parts further on, 3
  // being part 6, while channel 8 goes back to part 3.
  EXPECT_EQ(TPMD::ChannelPart(7), 10);
  EXPECT_EQ(TPMD::ChannelPart(8), 3);
  EXPECT_EQ(TPMD::ChannelPart(15), 20);
}

TEST_F(PmdAdapterTest, TrackDisplayShowsNotesFromThePartRecords) {
  ASSERT_TRUE(Play(Write("SONG.M", Song(true))));
  RenderRms(2000);
  TVisual visual;
  // Emptied so that the key-ons found below can come only from the display read that follows.
  sink_.keyOns.clear();
  pmd_.GetTrackInfo(visual);
  // FM 1 plays 0x45 (octave 4, note 5): key code 4 x 12 + 5 - 3 = 50.
  EXPECT_EQ(visual.Channels[0].KeyCode, 50);
  EXPECT_EQ(visual.Channels[0].Voice, 1);
  EXPECT_EQ(visual.Channels[0].Line1.rfind("K 50 D:   0   Pitch:   0 Data:", 0), 0u)
      << visual.Channels[0].Line1;
  EXPECT_EQ(visual.Channels[0].Line2.rfind("@  1 v100-100 L:", 0), 0u) << visual.Channels[0].Line2;
  // SSG 1 on channel 3 with velocity 12 x 8.
  EXPECT_NE(std::find(sink_.keyOns.begin(), sink_.keyOns.end(), std::make_pair(3, 96)),
            sink_.keyOns.end());
  EXPECT_EQ(visual.Channels[3].Panpot, 3);
  // Unused parts are silent on the display.
  EXPECT_NE(std::find(sink_.keyOffs.begin(), sink_.keyOffs.end(), 1), sink_.keyOffs.end());
  // Part 1 has no data in this song, so each field shows zero.
  EXPECT_EQ(visual.Channels[1].Line1, "K  0 D:   0   Pitch:   0 Data:0000:000000");
}

TEST_F(PmdAdapterTest, TitlesCommentsNamesAndCredits) {
  const std::string named =
      Write("NAMED.M",
            Song(true, {"BANK.PZI", "DRUM.PPS", "VOICE.PPC", "Title", "Me", "You", "memo one"}));
  const std::string empty = Write("EMPTY.M", Song(true, {"", "", "", "", "", ""}));
  // The three fields are joined with bars, and the comment likewise, where one memo gives two
  // trailing bars. If all fields are empty the result is an empty string and not bare separators.
  EXPECT_EQ(pmd_.FileTitle(named), "Title|Me|You");
  EXPECT_EQ(pmd_.FileComment(named), "memo one||");
  EXPECT_EQ(pmd_.FileTitle(empty), "");  // the file information names it
  EXPECT_EQ(pmd_.FileComment(empty), "");
  EXPECT_EQ(pmd_.FileTitle((dir_ / "absent.m").string()), "");
  // The order in the file is PPZ, PPS, PPC, so the name for the PCM comes from the third string,
  // not the first.
  EXPECT_EQ(pmd_.DefinedPcmName(named), "VOICE.PPC");
  EXPECT_EQ(pmd_.DefinedPpsName(named), "DRUM.PPS");
  EXPECT_EQ(pmd_.DefinedPpzName(named), "BANK.PZI");
  std::string title, comment;
  ASSERT_TRUE(pmd_.ReadTitle(named, &title, &comment));
  EXPECT_EQ(title, "Title|Me|You");

  const std::string credits = pmd_.GetCredits();
  EXPECT_EQ(credits.rfind("PMD for Windows 「PMDWin」\r\n", 0), 0u);
  EXPECT_NE(credits.find("InterfaceVer1.21"), std::string::npos);
  EXPECT_NE(credits.find("YM2608 RhythmSample not found."), std::string::npos);
  EXPECT_FALSE(pmd_.RhythmLoaded());
}

// The composer of the playing song is its #Composer memo; a song without one,
// or a load that failed, has none.
TEST_F(PmdAdapterTest, ComposerIsTheSongsComposerMemo) {
  // The spaces around the composer test the trimming; the adapter must return the name without
  // them.
  const std::string named =
      Write("NAMED.M", Song(true, {"", "", "", "Title", " M.Kajihara ", "You", "memo"}));
  const std::string empty = Write("EMPTY.M", Song(true, {"", "", "", "Title", "", "You"}));
  ASSERT_TRUE(Play(named));
  EXPECT_EQ(pmd_.GetComposer(), "M.Kajihara");
  ASSERT_TRUE(Play(empty));
  EXPECT_EQ(pmd_.GetComposer(), "");
  // Plays the song with a composer again, so that the failed load after it has a name to clear.
  // Straight after the song without one, the last check would prove nothing.
  ASSERT_TRUE(Play(named));
  EXPECT_FALSE(Play(Write("TEXT.M", std::vector<uint8_t>{'n', 'o', 't', ' ', 'P', 'M', 'D'})));
  EXPECT_EQ(pmd_.GetComposer(), "");
}

TEST_F(PmdAdapterTest, RealSongsPlayThroughTheAdapter) {
  const fs::path folder = fs::path(HIBIKI_TESTSONGS_DIR) / "pmd";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no PMD test songs";
  for (const char* name : {"ST00.M2", "R_00.M", "SSGEG_S.M"}) {
    // Each song is optional on its own, so a partial collection still tests what it has.
    if (!fs::exists(folder / name)) continue;
    SCOPED_TRACE(name);
    ASSERT_TRUE(Play((folder / name).string()));
    EXPECT_GT(RenderRms(55467 * 2), 300);
    EXPECT_FALSE(PlayStatus().Stopped);
    EXPECT_NE(pmd_.FileTitle((folder / name).string()), "");
    // Muted from the start, as the driver layer mutes after loading: nothing sounds.
    ASSERT_TRUE(Play((folder / name).string()));
    // The mutes are set after the load but before the first frame is rendered; a note started by
    // the load itself would show up here.
    for (int c = 0; c < 16; ++c) pmd_.SetChannelMute(c, true);
    std::vector<int16_t> out(size_t{55467} / 10 * 2);
    pmd_.Render(out.data(), static_cast<int32_t>(out.size() / 2), 1024);
    // The peak is taken instead of the average, because a short click at the start would almost
    // vanish in the mean over a tenth of a second.
    int peak = 0;
    for (int16_t v : out) peak = std::max(peak, std::abs(int{v}));
    EXPECT_LT(peak, 64) << "muted parts sound at the start";
    // Lifts the mutes again, so the next song's loudness check does not start with muted channels.
    for (int c = 0; c < 16; ++c) pmd_.SetChannelMute(c, false);
  }
}

}  // namespace
}  // namespace hibiki
