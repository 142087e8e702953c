// SPDX-License-Identifier: GPL-3.0-or-later
// The MXDRVg adapter over our mxdrv and X68Sound libraries: songs and banks
// loaded, the load messages, the end of a song and its loops, tempo through
// the key bytes, mutes through the channel mask, the track display, and the
// same sound as the Kagura adapter, also for the real songs when present.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AdapterFixture.h"
#include "MmlCompiler.h"
#include "PdxWriter.h"
#include "abi/MxdrvEntryPoints.h"
#include "drivers/kagura/Kagura.h"
#include "drivers/mxdrvg/MXDRVg.h"
#include "engine/driver/SndDrv.h"
#include "records/Visual.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

const char* kSong = R"(#title "Adapter test"
#pcmfile "drums"
@0 = { 31 0 0 15 0 0 0 1 0 0 0   31 0 0 15 0 127 0 1 0 0 0
       31 0 0 15 0 127 0 1 0 0 0  31 0 0 15 0 127 0 1 0 0 0   7 0 1 }
A t150 @0 v15 p2 o4 L a4 b4 >c4 d4
P F4 v8 L n0,4 n1,4 n0,4 n1,4
)";

std::vector<uint8_t> Compile(std::string source) {
  const auto r = mml::CompileMml(source);
  EXPECT_TRUE(r.ok) << r.error;
  return r.mdx;
}

// An empty block counts as silence instead of dividing by zero.
double Rms(const std::vector<int16_t>& s) {
  double acc = 0;
  for (int16_t v : s) acc += double(v) * v;
  return s.empty() ? 0 : std::sqrt(acc / double(s.size()));
}

class MxdrvgAdapterTest : public testing::AdapterFixture<TMXDRVg> {
 protected:
  void SetUp() override {
    Wire("hibiki-mxdrvg-");
    ASSERT_TRUE(adapter_.Open(62500));
  }
  // Polls after rendering, so that the loop count and the stopped flag are up to date when a test
  // reads them. It takes the adapter base class and discards nothing: the caller gets interleaved
  // stereo, two samples per frame.
  std::vector<int16_t> Render(TDriverAdapter& adapter, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    adapter.Render(out.data(), frames, 1024);
    adapter.Poll();
    return out;
  }
  // Searches all messages kept since the last clear, so a test must clear them first if an earlier
  // step could have left the same text.
  bool HasInformation(const std::string& text) {
    for (const auto& m : host_.Messages())
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(MxdrvgAdapterTest, StartCodesHaveTheirTexts) {
  EXPECT_EQ(TMXDRVg::StartErrorText(0), "");
  EXPECT_EQ(TMXDRVg::StartErrorText(1), "mxdrv.soが必要なメモリを確保できません。");
  EXPECT_EQ(TMXDRVg::StartErrorText(9999), "X68Sound.soのロードに失敗しました。");
  EXPECT_EQ(TMXDRVg::StartErrorText(10099), "X68Sound.soのPCM出力を使用できません。");
  EXPECT_EQ(TMXDRVg::StartErrorText(42), "未定義エラー(42)");

  // A buffer size the library cannot take fails the start with its box.
  adapter_.Close();
  // The buffer size is applied when the library is started, which is why the adapter is closed
  // before the change and opened after it.
  MXDRVgINI.MDXBufMax = 0;
  EXPECT_FALSE(adapter_.Open(62500));
  EXPECT_TRUE(HasInformation("mxdrv.soが必要なメモリを確保できません。"));
}

// With its top bit set the volume byte holds an attenuation: 0x85 gives 127 - 5 = 122. Without it
// the byte is a step from 0 to 15, where 15 lies 2 below 127 and 0 lies 42 below.
TEST_F(MxdrvgAdapterTest, VelocitiesAndTempoKeys) {
  EXPECT_EQ(TMXDRVg::Velocity(0x85), 122);
  EXPECT_EQ(TMXDRVg::Velocity(15), 125);
  EXPECT_EQ(TMXDRVg::Velocity(0), 85);
  struct Case {
    int32_t offset;
    std::array<uint8_t, 4> keys;
  };
  // The sign selects one of the first two keys and the size one of the last two: up to 16 the
  // third, beyond it the fourth. So -16 gives {1, 0, 1, 0} and -20 gives {1, 0, 0, 1}, while 0
  // presses none.
  const Case cases[] = {{-20, {1, 0, 0, 1}}, {-16, {1, 0, 1, 0}}, {-1, {1, 0, 1, 0}},
                        {0, {0, 0, 0, 0}},   {5, {0, 1, 1, 0}},   {16, {0, 1, 1, 0}},
                        {17, {0, 1, 0, 1}}};
  for (const Case& c : cases) EXPECT_EQ(TMXDRVg::TempoKeys(c.offset), c.keys) << c.offset;
}

// Buffers the library was started with that cannot hold the song or its bank:
// the song fails with a message, or plays without its samples with a message,
// and the report does not call the bank loaded.
TEST_F(MxdrvgAdapterTest, BuffersTooSmallForTheSongOrItsBankAreReported) {
  Write("drums.pdx", pdx::BuildDrumPdx());
  const std::string song = Write("song.mdx", Compile(kSong));
  struct Case {
    int32_t mdxBufMax, pdxBufMax;
    bool plays;
    const char* message;
  };
  // Only one buffer is too small in each case, so a failure can be traced to song or bank. 64
  // bytes cannot hold the compiled song, which is fatal; the same limit on the bank costs only the
  // samples.
  const Case cases[] = {{64, 2097152, false, "MDXError."}, {524288, 64, true, "PDXError."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    adapter_.Close();
    MXDRVgINI.MDXBufMax = c.mdxBufMax;
    MXDRVgINI.PDXBufMax = c.pdxBufMax;
    ASSERT_TRUE(adapter_.Open(62500));
    host_.ClearMessages();
    EXPECT_EQ(Play(song), c.plays);
    EXPECT_TRUE(HasInformation(c.message)) << (host_.Messages().empty() ? "" : host_.Messages()[0]);
    EXPECT_FALSE(adapter_.Pdx().loaded);
    if (c.plays) {
      EXPECT_GT(Rms(Render(adapter_, 62500)), 0.0);  // the FM part still sounds
      EXPECT_FALSE(PlayStatus().Stopped);
    }
  }
}

TEST_F(MxdrvgAdapterTest, PlaysASongWithItsBankAndShowsItsTracks) {
  Write("drums.pdx", pdx::BuildDrumPdx());
  ASSERT_TRUE(Play(Write("song.mdx", Compile(kSong))));
  EXPECT_TRUE(adapter_.Pdx().loaded);
  EXPECT_EQ(adapter_.Pdx().fileName, (dir_ / "drums.pdx").string());
  EXPECT_GT(Rms(Render(adapter_, 31250)), 300.0);
  EXPECT_FALSE(PlayStatus().Stopped);
  // 31250 frames at 62500 Hz are half a second, hence 500.
  EXPECT_NEAR(adapter_.GetPosition(), 500, 2) << "milliseconds";
  // Here the length is in milliseconds: four quarter notes of 400 ms make about 1600.
  EXPECT_GT(adapter_.GetLength(), 1500);

  TVisual visual{};
  // Reading the track display is also what passes key-ons to the sink, so it has to come before
  // the check of the recorded notes.
  adapter_.GetTrackInfo(visual);
  adapter_.GetSongInfo(visual);
  EXPECT_EQ(visual.Channels[0].Line1.rfind("K:", 0), 0u) << visual.Channels[0].Line1;
  EXPECT_NE(visual.Channels[0].Line2.find("Offset:"), std::string::npos);
  EXPECT_TRUE(visual.Channels[8].Line1.empty());
  EXPECT_EQ(visual.Channels[0].Panpot, 2);
  ASSERT_FALSE(sink_.keyOns.empty());
  EXPECT_EQ(sink_.keyOns[0], std::make_pair(0, 125)) << "v15";
  // The timer-B value for a tempo: 78125 / 2400 = 32.55, and 256 - 32.55 is about 223.4. The
  // tolerance of 1 covers the rounding to a whole number.
  EXPECT_NEAR(visual.Tempo, 256 - 78125.0 / (16 * 150), 1.0) << "t150";

  // Muting every FM channel leaves the drums; muting them too leaves nothing.
  for (int c = 0; c < 8; ++c) adapter_.SetChannelMute(c, true);
  // These 100 ms are thrown away, so that notes still ringing from before the mute do not count in
  // the measured block.
  Render(adapter_, 6250);
  EXPECT_GT(Rms(Render(adapter_, 31250)), 30.0);
  adapter_.SetChannelMute(8, true);
  Render(adapter_, 6250);
  EXPECT_LT(Rms(Render(adapter_, 31250)), 1.0);
}

TEST_F(MxdrvgAdapterTest, TempoLoopsSeekFadeAndStop) {
  ASSERT_TRUE(Play(Write("song.mdx", Compile(kSong))));
  Render(adapter_, 6250);
  TVisual visual{};
  adapter_.GetSongInfo(visual);
  const int songTempo = visual.Tempo;
  adapter_.SetTempo(-20);  // 2^(-20/64) of the speed: the timer-B value that sounds so
  Render(adapter_, 6250);
  adapter_.GetSongInfo(visual);
  // The timer period grows with 256 minus the value, so a slower speed divides that distance. For
  // a song value of 223: 33 / 0.805 is about 41, giving 215.
  EXPECT_NEAR(visual.Tempo, 256 - (256 - songTempo) / std::exp2(-20 / 64.0), 1.0);
  adapter_.SetTempo(0);

  // The song loops every 2 seconds or so.
  for (int i = 0; i < 40 && PlayStatus().LoopCount < 2; ++i) Render(adapter_, 31250);
  EXPECT_GE(PlayStatus().LoopCount, 2);

  adapter_.Seek(1000);
  adapter_.Poll();
  EXPECT_NEAR(adapter_.GetPosition(), 1000, 15);

  adapter_.StartFadeout();
  EXPECT_TRUE(PlayStatus().FadeStarted);
  // The song loops without end, so only the finished fade can set the stopped flag within these 20
  // seconds.
  for (int i = 0; i < 40 && !PlayStatus().Stopped; ++i) Render(adapter_, 31250);
  EXPECT_TRUE(PlayStatus().Stopped);

  ASSERT_TRUE(Play(Write("song.mdx", Compile(kSong))));
  // The flag is checked after a poll, as Stop alone is not relied on to have updated the play
  // status.
  adapter_.Stop();
  adapter_.Poll();
  EXPECT_TRUE(PlayStatus().Stopped);
}

TEST_F(MxdrvgAdapterTest, LoadFailuresAreReported) {
  EXPECT_FALSE(Play((dir_ / "absent.mdx").string()));
  EXPECT_TRUE(HasInformation("NotFound " + (dir_ / "absent.mdx").string()));
  EXPECT_FALSE(Play(Write("zero.mdx", {0x00, 'a', 0x0D, 0x0A, 0x1A, 0x00, 0x00})));
  EXPECT_TRUE(HasInformation("MDXError.先頭バイトが$00です。"));
  std::string kirameki = kSong;
  // The replacement covers exactly the 12 characters of the title, leaving the quotes around it
  // intact.
  kirameki.replace(kirameki.find("Adapter test"), 12, "Demo by Kirameki");
  EXPECT_FALSE(Play(Write("demo.mdx", Compile(kirameki))));
  EXPECT_TRUE(HasInformation("サンプルデータはMXDRVgでは再生できません。"));
  host_.ClearMessages();
  std::string noBank = kSong;
  noBank.replace(noBank.find("drums"), 5, "absent");
  EXPECT_TRUE(Play(Write("nobank.mdx", Compile(noBank))));
  EXPECT_FALSE(adapter_.Pdx().loaded);
  EXPECT_TRUE(HasInformation("NotFound absent.pdx"));
}

// Both MDX adapters render a song identically; what one driver plays, so does
// the other.
void ExpectSameAsKagura(TMXDRVg& mxdrvg, TKagura& kagura, TgFileInfo& info, const std::string& path,
                        int seconds, int32_t tempo = 0) {
  // Kagura renders first and its blocks are kept as the expected sound. The ASSERTs in here return
  // from this function only, so a caller goes on with its next song or tempo after a mismatch.
  info.SetFile(path);
  PlayStatus().ResetForPlay();
  kagura.ApplySettings();
  kagura.SetTempo(tempo);
  mxdrvg.SetTempo(tempo);
  ASSERT_TRUE(kagura.LoadAndPlay()) << path;
  std::vector<std::vector<int16_t>> expected;
  // Four blocks of 15625 frames make one second at 62500 Hz, so each block is 250 ms, the step
  // used in the failure message.
  for (int i = 0; i < seconds * 4; ++i) {
    std::vector<int16_t> block(15625 * 2);
    kagura.Render(block.data(), 15625, 1024);
    expected.push_back(std::move(block));
  }
  kagura.Poll();
  // Saved before the reset below, because the second adapter writes to the same play status.
  const int kaguraLoops = PlayStatus().LoopCount;
  const bool kaguraStopped = PlayStatus().Stopped;
  PlayStatus().ResetForPlay();
  mxdrvg.ApplySettings();
  ASSERT_TRUE(mxdrvg.LoadAndPlay()) << path;
  for (int i = 0; i < seconds * 4; ++i) {
    std::vector<int16_t> block(15625 * 2);
    mxdrvg.Render(block.data(), 15625, 1024);
    ASSERT_EQ(block, expected[static_cast<size_t>(i)])
        << path << " at " << i * 250 << " ms, tempo " << tempo;
  }
  mxdrvg.Poll();
  EXPECT_EQ(PlayStatus().LoopCount, kaguraLoops) << path;
  EXPECT_EQ(PlayStatus().Stopped, kaguraStopped) << path;
}

TEST_F(MxdrvgAdapterTest, SoundsExactlyAsTheKaguraAdapter) {
  TKagura kagura(context_);
  ASSERT_TRUE(kagura.Open(62500));
  Write("drums.pdx", pdx::BuildDrumPdx());
  // Five seconds cover three passes of the 1.6-second song, so the jump back to the loop point is
  // compared as well.
  ExpectSameAsKagura(adapter_, kagura, info_, Write("song.mdx", Compile(kSong)), 5);
  kagura.Close();
}

// Both MDX drivers answer a tempo offset with the same speed, sample for sample.
TEST_F(MxdrvgAdapterTest, TempoOffsetsSoundAsThroughKagura) {
  TKagura kagura(context_);
  ASSERT_TRUE(kagura.Open(62500));
  const std::string song = Write("song.mdx", Compile(kSong));
  // 16 and 17 lie on either side of the point where the tempo keys change, -20 lies beyond it on
  // the slow side, and 128 either way is a two-octave step in speed: a quarter or four times.
  for (const int32_t tempo : {-128, -20, 16, 17, 128})
    ExpectSameAsKagura(adapter_, kagura, info_, song, 2, tempo);
  kagura.SetTempo(0);
  adapter_.SetTempo(0);
  kagura.Close();
}

TEST_F(MxdrvgAdapterTest, RealSongsSoundAsThroughKagura) {
  const fs::path folder = fs::path(HIBIKI_TESTSONGS_DIR) / "mdx";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) GTEST_SKIP() << "no test songs";
  TKagura kagura(context_);
  ASSERT_TRUE(kagura.Open(62500));
  int songs = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string ext = entry.path().extension().string();
    // The cast to unsigned char is needed since tolower is undefined for negative values, which
    // bytes of non-ASCII names can have.
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ext != ".mdx") continue;
    ExpectSameAsKagura(adapter_, kagura, info_, entry.path().string(), 6);
    ++songs;
  }
  // Without this a folder that exists but holds no MDX file would pass with nothing compared.
  EXPECT_GT(songs, 0);
  kagura.Close();
}

}  // namespace
}  // namespace hibiki
