// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "convert/AudioFormat.h"
#include "convert/Mp3Encoder.h"
#include "convert/MppSetting.h"

namespace hibiki {
namespace {

// Checks the mappings from stored settings to what the encoder and the renderer take: a bit rate
// index to kbit/s, the list's MP3 settings to LAME's, and a format number, name or extension to an
// audio format. Numbers outside their range fall back to a fixed value, while an unknown name or
// extension gives no format. No audio is encoded here.
TEST(Mp3BitRate, TheListAndZeroOutsideIt) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 32},   {8, 128}, {9, 160},
                                               {13, 320}, {14, 0},  {-1, 0}};
  for (const auto& [index, kbps] : cases) EXPECT_EQ(Mp3BitRate(index), kbps) << index;
}

TEST(LameSettings, TheListSettingsMapOntoLames) {
  TMPPSetting s;
  EXPECT_EQ(LameSettingsOf(s).BitRate, 160);
  EXPECT_FALSE(LameSettingsOf(s).Vbr);
  // An index into the bit rates, not a rate: 13 gives the 320 expected below.
  s.MP3BitRate = 13;
  s.MP3EncordType = 3;
  s.MP3ThreadLevel = 7;
  s.MP3LPFEnabled = true;
  s.MP3PsyAnalizeEnabled = true;
  s.MP3VBREnabled = true;
  s.MP3VBRQuality = 2;
  s.MP3BitrateEnabled = true;
  // The VBR limits are indices as well: 4 becomes 64 and 12 becomes 256.
  s.MP3VBRBitrateLow = 4;
  s.MP3VBRBitrateHigh = 12;
  const TLameSettings l = LameSettingsOf(s);
  EXPECT_EQ(l.BitRate, 320);
  EXPECT_EQ(l.Mode, 3);         // forced mono
  EXPECT_EQ(l.ThreadLevel, 0);  // outside 1..6: idle
  EXPECT_TRUE(l.LowPass);
  EXPECT_EQ(l.Quality, 2);
  EXPECT_TRUE(l.Vbr && l.VbrRange);
  EXPECT_EQ(l.VbrQuality, 2);
  EXPECT_EQ(l.VbrLow, 64);
  EXPECT_EQ(l.VbrHigh, 256);
  // On the Unix nice scale 19 is the lowest priority, for the idle level, and 0 is the normal one.
  EXPECT_EQ(EncoderThreadNice(0), 19);
  EXPECT_EQ(EncoderThreadNice(3), 0);
}

TEST(MppSetting, FormatsRatesAndRenderOptions) {
  TMPPSetting s;
  EXPECT_EQ(MppFormat(s), TAudioFormat::Wav);
  s.FileFormat = 3;
  EXPECT_EQ(MppFormat(s), TAudioFormat::Opus);
  EXPECT_EQ(MppRenderRate(s), 48000);  // Opus takes none of 22050, 44100, 96000
  // No format has the number 9, so WAV is used.
  s.FileFormat = 9;
  EXPECT_EQ(MppFormat(s), TAudioFormat::Wav);
  s.StartBlankTime = -5;
  s.EndBlankTime = 250;
  const TRenderOptions o = MppRenderOptions(s);
  // The negative blank time of -5 is raised to 0, while 250 passes through unchanged.
  EXPECT_EQ(o.headMs, 0);
  EXPECT_EQ(o.tailMs, 250);
  // The format fell back to WAV above, so the rate is no longer the 48000 that Opus needed.
  EXPECT_EQ(o.rate, 44100);
  // Only the length is checked, since the text changes with the year.
  EXPECT_EQ(TMPPSetting::CurrentYearText().size(), 4u);
  EXPECT_FALSE(FormatTakesRate(TAudioFormat::Mp3, 96000));
  EXPECT_TRUE(FormatTakesRate(TAudioFormat::Mp3, 48000));
  EXPECT_EQ(FormatFromPath("/x/SONG.OGG"), TAudioFormat::Opus);
  EXPECT_EQ(FormatFromPath("/x/song.flac"), TAudioFormat::Flac);
  EXPECT_FALSE(FormatFromPath("/x/song.aiff"));
  EXPECT_EQ(FormatFromName("MP3"), TAudioFormat::Mp3);
}

// The named format and the output's extension: either alone decides, a known
// extension naming another format is refused, an unknown one gives way.
TEST(AudioFormat, ChoosesFromTheNamedFormatAndTheExtension) {
  using P = TFormatProblem;
  using F = TAudioFormat;
  // An empty name or target stands for one that was not given.
  const struct {
    const char* name;
    const char* target;
    std::optional<F> format;
    P problem;
  } cases[] = {
      {"", "", F::Wav, P::None},                // files named by the program
      {"flac", "", F::Flac, P::None},           // -d with --format
      {"", "/x/a.MP3", F::Mp3, P::None},        // the extension alone
      {"opus", "/x/a.ogg", F::Opus, P::None},   // .ogg is Opus
      {"FLAC", "/x/a.flac", F::Flac, P::None},  // agreeing, any case
      {"mp3", "/x/a.aiff", F::Mp3, P::None},    // no writer knows .aiff
      {"mp3", "/x/a", F::Mp3, P::None},         // no extension at all
      {"mp3", "/x/a.wav", std::nullopt, P::ExtensionDisagrees},
      {"vorbis", "/x/a.wav", std::nullopt, P::UnknownName},
      {"", "/x/a.aiff", std::nullopt, P::UnknownExtension},
  };
  for (const auto& c : cases) {
    const TFormatChoice choice = ChooseFormat(c.name, c.target);
    EXPECT_EQ(choice.Format, c.format) << c.name << " " << c.target;
    EXPECT_EQ(choice.Problem, c.problem) << c.name << " " << c.target;
  }
  // A refused choice still carries the format its extension names, here WAV, beside the problem.
  EXPECT_EQ(ChooseFormat("mp3", "/x/a.wav").OfExtension, F::Wav);
}

}  // namespace
}  // namespace hibiki
