// SPDX-License-Identifier: GPL-3.0-or-later
// The SPC adapter over our SNESAPU library: lengths from the tag or the
// settings, the loop count and end from elapsed time, seek, mute, tempo, the
// track display, titles and credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "AdapterFixture.h"
#include "drivers/gFileInfo.h"
#include "drivers/spc/SPC.h"
#include "engine/driver/MakePCM.h"
#include "engine/driver/SndDrv.h"
#include "records/PlayStatus.h"
#include "records/Visual.h"
#include "records/VisualSink.h"
#include "spc/SpcTestImage.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;
using spc::testing::SpcTestImage;

using testing::RecordingSink;

// A looping tone on voice 0, keyed on by the program.
SpcTestImage ToneImage() {
  // The sample is looped so that it never runs out, which makes silence in a test the work of a
  // mute or of the song's end.
  SpcTestImage img;
  img.AddSample(0, 0x1000, SpcTestImage::Sine(256, 8, 12000), 0);
  uint8_t* d = img.dsp();
  // Voice 0 gets different volumes left and right (0x60 and 0x20), so the display test can tell
  // the sides apart. The high pitch byte 0x10 makes pitch 0x1000, one source sample per output
  // frame of the chip, and 0x7F is the gain.
  d[0x00] = 0x60;
  d[0x01] = 0x20;
  d[0x03] = 0x10;
  d[0x07] = 0x7F;
  // The key-on is left to the program, which writes bit 0 to DSP register 0x4C as it runs, so
  // there is sound only if the CPU side is emulated too.
  img.SetProgram(SpcTestImage::DspWrite(0x4C, 0x01));
  return img;
}

// Writes the binary tag layout, with numbers as little-endian bytes: three for the seconds, four
// for the fade. A fade of 10000 is 0x2710 and is stored as 10 27 00 00. Seconds beyond 24 bits
// lose their top byte.
void SetNumericTag(SpcTestImage& img, uint32_t seconds, uint32_t fadeMs) {
  auto& d = img.data();
  // 26 in this byte says that a tag follows; without it the lengths and title below would not be
  // read.
  d[0x23] = 26;
  std::memcpy(&d[0x2E], "Tone", 4);
  d[0xA9] = seconds & 0xFF;
  d[0xAA] = (seconds >> 8) & 0xFF;
  d[0xAB] = (seconds >> 16) & 0xFF;
  for (int i = 0; i < 4; ++i) d[0xAC + static_cast<size_t>(i)] = (fadeMs >> (8 * i)) & 0xFF;
}

class SpcAdapterTest : public testing::AdapterFixture<TSPC> {
 protected:
  void SetUp() override {
    Wire("hibiki-spc-");
    // The adapter must be open before a test plays or renders; if opening fails, the fatal
    // assertion keeps the test body from running.
    ASSERT_TRUE(spc_.Open(TSPC::kNativeRate));
  }
  // Frames of the given length at the adapter's rate.
  static int Ms(int ms) { return TSPC::kNativeRate / 1000 * ms; }
  // Each frame is a left and a right value, hence twice as many values as frames. Poll follows
  // every render, so the status checks come after both steps.
  std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    spc_.Render(out.data(), frames, 1024);
    spc_.Poll();
    return out;
  }
  // Measures both channels together. A result of exactly 0.0 means that every sample is zero,
  // which the silence checks rely on. The vector must not be empty, or the division is zero by
  // zero.
  static double Rms(const std::vector<int16_t>& s) {
    double acc = 0;
    for (int16_t v : s) acc += double(v) * v;
    return std::sqrt(acc / double(s.size()));
  }

  TSPC& spc_ = adapter_;
};

TEST_F(SpcAdapterTest, LengthsFromTagOrSettings) {
  struct Case {
    const char* name;
    bool tagged;
    uint32_t seconds, fadeMs;
    bool useTag;
    int32_t expectMs;
  };
  const Case cases[] = {
      {"numeric tag", true, 120, 10000, true, 130000},
      {"tag ignored by setting", true, 120, 10000, false, 95000},
      {"tag with zero seconds", true, 0, 3000, true, 95000},
      {"no tag", false, 0, 0, true, 95000},
  };
  // A tag in use gives 120 * 1000 + 10000 = 130000 ms; the settings give 90 * 1000 + 5 * 1000 =
  // 95000 ms. With zero seconds the tag's fade is dropped as well, otherwise the third case would
  // come to 93000.
  for (const auto& c : cases) {
    SPCINI.EnabledID666Length = c.useTag;
    SPCINI.DefaultSongLenSec = 90;
    SPCINI.DefaultFadeoutLenSec = 5;
    // A new image for each case keeps the tag of one case out of the next.
    SpcTestImage img = ToneImage();
    if (c.tagged) SetNumericTag(img, c.seconds, c.fadeMs);
    ASSERT_TRUE(Play(Write("song.spc", img.data()))) << c.name;
    EXPECT_EQ(spc_.GetLength(), c.expectMs) << c.name;
  }
}

TEST_F(SpcAdapterTest, EndsAfterPlayLengthAndFade) {
  SpcTestImage img = ToneImage();
  SetNumericTag(img, 1, 500);
  ASSERT_TRUE(Play(Write("short.spc", img.data())));
  EXPECT_GT(Rms(Render(Ms(500))), 500);
  EXPECT_EQ(PlayStatus().LoopCount, 0);
  Render(Ms(600));  // 1.1 s: the play length has passed
  EXPECT_EQ(PlayStatus().LoopCount, 1);
  EXPECT_FALSE(PlayStatus().Stopped);
  Render(Ms(400));                    // 1.5 s: play length + fade
  const auto tail = Render(Ms(100));  // 1.6 s
  EXPECT_EQ(Rms(tail), 0.0);
  EXPECT_TRUE(PlayStatus().Stopped);
}

TEST_F(SpcAdapterTest, SeekMuteAndTempo) {
  SpcTestImage img = ToneImage();
  ASSERT_TRUE(Play(Write("tone.spc", img.data())));
  spc_.Seek(2000);
  EXPECT_NEAR(spc_.GetPosition(), 2000, 1);
  EXPECT_GT(Rms(Render(Ms(100))), 500);

  spc_.SetChannelMute(0, true);
  const auto muted = Render(Ms(100));
  EXPECT_EQ(Rms(std::vector<int16_t>(muted.begin() + 64, muted.end())), 0.0);
  spc_.SetChannelMute(0, false);
  EXPECT_GT(Rms(Render(Ms(100))), 500);

  // The tempo offset scales the song's speed as for every driver (2^(offset/64):
  // a held tempo key is 1.19 times or 0.84 times, the ends of the bar 4 times and
  // a quarter), and the song keeps sounding at its pitch.
  const auto crossings = [](const std::vector<int16_t>& pcm) {
    int n = 0;
    for (size_t i = 2; i < pcm.size(); i += 2) n += pcm[i - 2] < 0 && pcm[i] >= 0;
    return n;
  };
  const int pitch = crossings(Render(Ms(500)));
  for (const int32_t offset : {16, -16, 128, -128}) {
    const int32_t before = spc_.GetPosition();
    spc_.SetTempo(offset);
    const auto pcm = Render(Ms(500));
    EXPECT_NEAR(spc_.GetPosition() - before, 500 * std::exp2(offset / 64.0), 3) << offset;
    EXPECT_GT(Rms(pcm), 500) << offset;
    EXPECT_NEAR(crossings(pcm), pitch, 3) << offset << ": the pitch is kept";
  }
  spc_.SetTempo(0);
}

TEST_F(SpcAdapterTest, TrackDisplayAndKeyOn) {
  SpcTestImage img = ToneImage();
  ASSERT_TRUE(Play(Write("tone.spc", img.data())));
  Render(Ms(50));
  TVisual visual;
  spc_.GetTrackInfo(visual);
  const std::string& line1 = visual.Channels[0].Line1;
  // The two characters at 18 and 19 are the block number, which depends on how far the sample has
  // played, so the text is compared only before and after them.
  EXPECT_EQ(line1.substr(0, 18), "Rate:  7d00 Block:");
  EXPECT_EQ(line1.substr(20), " Pitch:1000 Wave: 0  ");
  // The volumes read one below the registers: 0x60 is 96 and shows as 95, 0x20 is 32 and shows as
  // 31.
  EXPECT_EQ(visual.Channels[0].Line2.substr(0, 15), "VolL: 95 R: 31 ");
  EXPECT_EQ(visual.Pitch[0], 0x800);
  ASSERT_FALSE(sink_.keyOns.empty());
  EXPECT_EQ(sink_.keyOns.front().first, 0);
  // The key-on carries twice the displayed left volume, the louder side here.
  EXPECT_EQ(sink_.keyOns.front().second, 2 * 95);
  EXPECT_EQ(visual.Channels[0].Panpot, 1);
  EXPECT_EQ(visual.Channels[0].KeyCode, 0x1000 / 128);
  // The same note again is not a new key-on.
  spc_.GetTrackInfo(visual);
  EXPECT_EQ(std::count_if(sink_.keyOns.begin(), sink_.keyOns.end(),
                          [](const auto& k) { return k.first == 0; }),
            1);
  TVisual song;
  spc_.GetSongInfo(song);
  EXPECT_EQ(song.PlayTime, 50u);
  // The image has no tag and this test sets no lengths, so the value rests on the settings it
  // starts with.
  EXPECT_EQ(song.Length, 95000u);
}

// At the chip's own rate the engine converts nothing: every conversion mode,
// the smoothing spline included, hands over the library's frames unchanged.
TEST_F(SpcAdapterTest, AtTheChipsRateEveryConversionModeGivesTheSameFrames) {
  constexpr int32_t kChipRate = 32000;  // the S-DSP's sample rate
  constexpr uint32_t kFrames = kChipRate / 10;
  const std::string path = Write("tone.spc", ToneImage().data());
  ASSERT_TRUE(sdLoadDriverFor(dmSPC));
  std::vector<std::vector<int16_t>> renders;
  // The mode is set before sdPlay and each run ends with sdStop, so all three renders start at the
  // beginning of the song and can be compared frame by frame.
  for (const SrcMode mode : {SrcMode::Spline, SrcMode::Linear, SrcMode::Nearest}) {
    MainINI.SystemConfig.UseSRCMode = static_cast<int32_t>(mode);
    info_.SetFile(path);
    sdSetDriverMode(info_.GetDriverMode());
    ASSERT_TRUE(sdPlay());
    std::vector<int16_t> out(size_t{kFrames} * 2);
    sdMakePCM(out.data(), kFrames, kChipRate);
    sdStop();
    renders.push_back(std::move(out));
  }
  // Without this check three silent renders would also count as equal.
  EXPECT_GT(Rms(renders[0]), 500);
  EXPECT_EQ(renders[0], renders[1]);
  EXPECT_EQ(renders[0], renders[2]);
}

// A file that is no SPC dump has no title of its own; a load that fails says why.
TEST_F(SpcAdapterTest, InvalidFilesAndTitles) {
  SpcTestImage img = ToneImage();
  std::vector<uint8_t> cut(img.data().begin(), img.data().begin() + kSpcFileSize - 1);
  std::vector<uint8_t> damaged = img.data();
  damaged[0x22] = 0;  // the second end-of-text mark
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* title;
    const char* reason;
  } cases[] = {
      {"short.spc", cut, "SPCError:InvalidFileSize (66048byte under)", "66047 bytes"},
      {"garbage.spc", std::vector<uint8_t>(kSpcFileSize, 0x41), "", "not an SPC dump"},
      {"zeros.spc", std::vector<uint8_t>(100, 0), "", "not an SPC dump"},
      {"damaged.spc", damaged, "SPCError:InvalidHeader", "damaged"},
  };
  for (const auto& c : cases) {
    const std::string path = Write(c.file, c.bytes);
    host_.ClearMessages();
    EXPECT_FALSE(Play(path)) << c.file;
    EXPECT_EQ(spc_.FileTitle(path), c.title) << c.file;
    const auto messages = host_.Messages();
    ASSERT_EQ(messages.size(), 1u) << c.file;
    EXPECT_NE(messages[0].find(c.reason), std::string::npos) << c.file << ": " << messages[0];
  }
  EXPECT_EQ(spc_.FileTitle((dir_ / "missing.spc").string()), "SPCError:InvalidHeader");
  EXPECT_EQ(spc_.FileTitle(Write("plain.spc", img.data())), "");  // named by the file info
  SetNumericTag(img, 10, 0);
  EXPECT_EQ(spc_.FileTitle(Write("tagged.spc", img.data())), "Tone|||");
}

// The composer of the playing dump is its tag's artist, without the blanks
// dumpers pad it with; a dump without a tag, or one that did not load, has none.
TEST_F(SpcAdapterTest, ComposerIsTheTagsArtist) {
  SpcTestImage tagged = ToneImage();
  SetNumericTag(tagged, 10, 0);
  std::memcpy(&tagged.data()[0xB0], " Sakai \x8D\xE4\x88\xE4  ", 14);  // "Sakai 堺井"
  ASSERT_TRUE(Play(Write("tagged.spc", tagged.data())));
  EXPECT_EQ(spc_.GetComposer(), "Sakai \x8D\xE4\x88\xE4");
  ASSERT_TRUE(Play(Write("plain.spc", ToneImage().data())));
  EXPECT_EQ(spc_.GetComposer(), "");
  ASSERT_TRUE(Play(Write("tagged.spc", tagged.data())));
  EXPECT_FALSE(Play(Write("garbage.spc", std::vector<uint8_t>(kSpcFileSize, 0x41))));
  EXPECT_EQ(spc_.GetComposer(), "");
}

// The file list's titles come from the driver layer's own SPC adapter.
TEST_F(SpcAdapterTest, FileInfoTitlesComeFromTheDriverLayersAdapter) {
  SpcTestImage img = ToneImage();
  SetNumericTag(img, 10, 0);
  TgFileInfo info;
  info.SetFile(Write("listed.spc", img.data()));
  // Nothing in this test loads the driver beforehand; reading the titles has to bring it in.
  info.ReadTitles();
  EXPECT_TRUE(sdIsDriverLoaded(dmSPC));
  EXPECT_EQ(info.Title(), "Tone|||");
  // The lambda returns a string, so it uses EXPECT_TRUE: a fatal ASSERT can only stand in a
  // function returning void.
  const std::string report = [&] {
    info_.SetFile(info.VirtualPath());
    sdSetDriverMode(info_.GetDriverMode());
    EXPECT_TRUE(sdPlay());
    return sdGetDriverInfoText();
  }();
  EXPECT_NE(report.find("SongTitle :Tone"), std::string::npos) << report;
  EXPECT_NE(report.find("SongLength   :10sec."), std::string::npos) << report;
  sdStop();
}

TEST_F(SpcAdapterTest, Credits) {
  const std::string credits = spc_.GetCredits();
  EXPECT_EQ(credits.rfind("SNESAPU.so Ver2.00 MinVer.$00020000\r\n\r\nSPC700 build options:", 0),
            0u);
  EXPECT_NE(credits.find("Half-carry enabled,IPL ROM region writeable\r\n"), std::string::npos);
  EXPECT_NE(
      credits.find("SPC700 clock divisor:24\r\n\r\nSuper Nintendo Entertainment System(tm)\r\n"
                   "Audio Processing Unit Emulator\r\n"),
      std::string::npos);
}

}  // namespace
}  // namespace hibiki
