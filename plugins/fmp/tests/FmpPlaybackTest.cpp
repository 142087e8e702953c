// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-assembled songs of every header layout, PLAY6 and PDZF, rendered: the
// pitch they sound at, their length and their loops; the ADPCM, rhythm and
// PPZ8 parts and the sample banks.
#include <gtest/gtest.h>

#include <cmath>

#include "FmpListing.h"
#include "FmpTestRig.h"
#include "PviBuilder.h"

namespace hibiki::fmp {
namespace {

using testing::Assemble;
using testing::MeasureHz;
using testing::Play;
using testing::RenderFrames;
using testing::WriteLog;

// Plays short assembled songs and judges them by the pitch measured in the rendered PCM, by
// register writes or by the state of PPZ8 channels. Songs that need samples are loaded, given a
// bank built in memory and only then started; the others load and start in one step through Play.
// Ticking by hand and rendering advance the same driver, so a test that logs the first tick
// renders from there on. Numbers in the listings are hexadecimal, which makes o4c:60 a note of 96
// ticks. Frames are counted at 7987200 / 144, about 55467 per second.
constexpr double kRate = 7987200.0 / 144;

// A PVI bank whose voice 0 is a sine of `hz` at the bank's 15974 Hz.
std::vector<uint8_t> SinePvi(double hz, size_t samples) {
  std::vector<int16_t> wave(samples);
  for (size_t i = 0; i < samples; ++i)
    wave[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / 15974.0));
  std::vector<uint8_t> data = fmpasm::EncodeYamahaAdpcm(wave);
  // Addresses in the bank count blocks of 32 bytes, so the data is filled up to whole blocks:
  // 30000 samples at 4 bits give 15000 bytes, padded to 15008, or 469 blocks.
  data.resize((data.size() + 31) / 32 * 32, 0x80);
  std::vector<uint8_t> bank(0x210, 0);
  // Delta-N 0x49BA, low byte first: 18874 / 65536 of the 55467 Hz output rate is the 15974 Hz the
  // wave is computed for.
  bank[0x08] = 0xBA;
  bank[0x09] = 0x49;
  // The stop address names the last block itself, so 469 blocks store 468, as bytes D4 01. It
  // wraps around for an empty wave, so `samples` must be above zero.
  const size_t stop = data.size() / 32 - 1;
  bank[0x12] = static_cast<uint8_t>(stop);
  bank[0x13] = static_cast<uint8_t>(stop >> 8);
  bank.insert(bank.end(), data.begin(), data.end());
  return bank;
}

TEST(FmpPlayback, EveryLayoutPlaysFmAndSsgAtTheirPitch) {
  struct Case {
    const char* layout;
    const char* part;  // the part that plays the note
    const char* setup;
    double hz;
  };
  const Case cases[] = {
      {"opn", "fm1", "tone 00", 261.6},   {"opn", "ssg1", "voltab 0F", 523.3},
      {"opna", "fm4", "tone 00", 261.6},  {"opna", "ssg3", "voltab 0F", 523.3},
      {"ext", "fm6", "tone 00", 261.6},   {"ext", "ssg2", "voltab 0F", 523.3},
      {"play6", "fm2", "tone 00", 261.6}, {"play6", "ssg1", "voltab 0F", 523.3},
  };
  for (const Case& c : cases) {
    Driver driver;
    Play(driver, std::string(".layout ") + c.layout + "\n" + testing::kSineVoice + ".part " +
                     c.part + " a\na: " + c.setup + " o4c:60 end\n");
    EXPECT_EQ(driver.Header().layout == Layout::Play6, std::string(c.layout) == "play6");
    // 40000 frames are 0.72 s and the note lasts 1.5 s, so the measured window lies inside the
    // note, with the first 4000 frames left out to skip the onset.
    const auto pcm = RenderFrames(driver, 40000);
    EXPECT_NEAR(MeasureHz(pcm, 4000, 32000, kRate), c.hz, 1.5) << c.layout << " " << c.part;
    // 96 ticks of 15.577 ms, then the song ends.
    int32_t length = 0, loop = 0;
    ASSERT_TRUE(driver.MeasureLength(&length, &loop));
    EXPECT_NEAR(length, 97 * 15.577, 2) << c.layout;
    EXPECT_EQ(loop, 0);
  }
}

TEST(FmpPlayback, OctavesTransposeAndDetuneMoveThePitch) {
  struct Case {
    const char* body;
    double hz;
  };
  // The third case tells a transpose that replaces the last one from a transpose that adds to it:
  // after 0C (12 semitones) and 00, adding would still give 523 Hz.
  const Case cases[] = {
      {"o5a:60", 880.2},
      {"transpose 0C o4c:60", 523.0},
      {"transpose 0C transpose 00 o4c:60", 261.6},
      {"o3a:60", 220.05},
  };
  for (const Case& c : cases) {
    Driver driver;
    Play(driver, std::string(testing::kSineVoice) + ".part fm1 a\na: tone 00 " + c.body + " end\n");
    const auto pcm = RenderFrames(driver, 40000);
    EXPECT_NEAR(MeasureHz(pcm, 4000, 32000, kRate), c.hz, 1.5) << c.body;
  }
}

TEST(FmpPlayback, LoopingSongCountsLoopsWhilePlaying) {
  Driver driver;
  // The loop label b stands after the tone and tempo commands, so they run once and each pass
  // covers only the two notes of 24 ticks.
  Play(driver, std::string(testing::kSineVoice) +
                   ".part fm1 a b\na: tone 00 tempo B8 b: o4c:18 o4e:18 end\n");
  int32_t length = 0, loop = 0;
  ASSERT_TRUE(driver.MeasureLength(&length, &loop));
  EXPECT_NEAR(loop, 48 * 20.77, 2);
  // One pass takes 48 * 20.77 = 997 ms, so 3.5 s holds three wraps and stops well before the
  // fourth at 3.99 s.
  RenderFrames(driver, static_cast<size_t>(kRate * 3.5));
  EXPECT_EQ(driver.LoopCount(), 3);  // 48 ticks of 20.77 ms a loop
  EXPECT_TRUE(driver.Playing());
  driver.Fadeout(200);
  RenderFrames(driver, static_cast<size_t>(kRate * 0.3));
  EXPECT_FALSE(driver.Playing());
}

TEST(FmpPlayback, AdpcmPartPlaysPviVoices) {
  Driver driver;
  std::string error;
  // Load and Start are separate here because the bank has to be in place before the first tick
  // starts the voice.
  ASSERT_TRUE(
      driver.Load(Assemble(".pvi SINE\n.part adpcm a\na: tone 80 pan C0 o4c:60 end\n"), &error));
  EXPECT_EQ(driver.Header().pviName, "SINE");
  ASSERT_TRUE(driver.LoadPvi(SinePvi(500, 16000), &error)) << error;
  driver.Start();
  WriteLog log(driver);
  bool started = false;
  // 0xA0 in the ADPCM control register is the start bit 0x80 with the memory bit 0x20.
  for (const auto& [a, v] : log.Tick())
    if (a == 0x100 && v == 0xA0) started = true;
  EXPECT_TRUE(started);
  const auto pcm = RenderFrames(driver, 30000);
  // delta-N 0x49BA at o4c: the sample at its own rate.
  EXPECT_NEAR(MeasureHz(pcm, 2000, 20000, kRate), 500, 3);
}

TEST(FmpPlayback, AdpcmPartThroughPpz8) {
  Driver driver;
  std::string error;
  ASSERT_TRUE(driver.Load(
      Assemble(".pvi SINE\n.part adpcm a\na: tone 80 pan C0 vol FF o5c:60 end\n"), &error));
  ASSERT_TRUE(driver.LoadPvi(SinePvi(500, 16000), &error)) << error;
  // Set before Start, so that the very first key-on already goes to PPZ8 channel 7 and the chip
  // gets no start write.
  driver.SetAdpcmThroughPpz8(true);
  driver.Start();
  WriteLog log(driver);
  bool chipStarted = false;
  for (const auto& [a, v] : log.Tick())
    if (a == 0x100 && v == 0xA0) chipStarted = true;
  EXPECT_FALSE(chipStarted);
  EXPECT_TRUE(driver.PpzView(7).sounding);
  EXPECT_EQ(driver.PpzView(7).volume, 15 * 8);
  // At twice its rate the 16000-sample wave lasts 0.5 s, about 27800 frames; the window ends at
  // frame 22000, before the sample runs out.
  const auto pcm = RenderFrames(driver, 30000);
  // o5c: delta-N 0x49BA + 0x49BA, twice the bank's rate.
  EXPECT_NEAR(MeasureHz(pcm, 2000, 20000, kRate), 1000, 5);
}

TEST(FmpPlayback, AdpcmFromTheSongsOwnTableAndItsPitch) {
  Driver driver;
  Play(driver, ".adpcm 0000 0010 49BA\n.part adpcm a\na: tone 00 detune 01 o5c:10 end\n");
  WriteLog log(driver);
  // Keeps the last value per register. One that was not written reads as 0, which fails the
  // comparisons below.
  std::map<uint16_t, uint8_t> regs;
  for (const auto& [a, v] : log.Tick()) regs[a] = v;
  // Low byte of the stop address, the second number of the .adpcm line.
  EXPECT_EQ(regs[0x104], 0x10);
  // 0x49BA (o5 row) + 0x49BA (table) + 0x0100 (detune, bytes swapped).
  EXPECT_EQ(regs[0x109] | (regs[0x10A] << 8), (0x49BA + 0x49BA + 0x100) & 0xFFFF);
}

TEST(FmpPlayback, RhythmPartKeysDrumsAndSetsLevels) {
  Driver driver;
  Play(driver, ".part rhythm a\na: 81 10 A8 E0 01 04 42 90 02 48 93\n");
  WriteLog log(driver);
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  // Collecting over 30 ticks makes the comparison cover order as well as values. In the expected
  // levels, 0xD0 is both speakers (0xC0) with level 0x10, and 0x5C is right only (0x40) with level
  // 0x1C.
  for (int t = 1; t <= 30; ++t)
    for (const auto& w : log.TickBody())
      if (w.first >= 0x10 && w.first <= 0x1D) writes.push_back(w);
  // Level of SD, pan of BD (right only), total level, then BD, SD and (at tick 29) HH.
  const std::vector<std::pair<uint16_t, uint8_t>> expected = {
      {0x19, 0xD0}, {0x18, 0x5C}, {0x11, 0x20}, {0x10, 0x01}, {0x10, 0x02}, {0x10, 0x08}};
  EXPECT_EQ(writes, expected);
}

TEST(FmpPlayback, PdzfFmexPartsPlayPpzVoicesAtTheNotePitch) {
  Driver driver;
  std::string error;
  ASSERT_TRUE(driver.Load(
      Assemble(".layout ext\n.flags 02\n.ppz SINE\n.comment using PDZF\n"
               // FM1 keeps the song alive: FMEX parts alone do not.
               ".part fmex1 a\n.part fm1 b\na: lfor 02 00 00 00 00 o5c:60 end\nb: r:60 end\n"),
      &error));
  EXPECT_EQ(driver.SongComments().pdzfMode, 2);
  EXPECT_EQ(driver.Header().ppzName, "SINE");
  // 30000 samples last 0.94 s even at double rate, so the channel is still sounding after the 0.72
  // s rendered below.
  ASSERT_TRUE(driver.LoadPpzBank(SinePvi(400, 30000), &error)) << error;
  driver.Start();
  const auto pcm = RenderFrames(driver, 40000);
  EXPECT_NEAR(MeasureHz(pcm, 4000, 30000, kRate), 800, 4);  // o5c: twice the sample's rate
  EXPECT_TRUE(driver.PpzView(3).sounding);
}

TEST(FmpPlayback, PdzfEnvelopeHoldsDecaysAndReleases) {
  // Q LFO as envelope: release 04-2, sustain rate 2, decay depth -2, attack hold 2.
  Driver driver;
  std::string error;
  ASSERT_TRUE(
      driver.Load(Assemble(".layout ext\n.comment using PDZF\n.part fmex1 a\n.part fm1 b\n"
                           "a: vol 70 lfor 02 00 00 00 00 lfoq 04 02 FE 02 00 o5c:08 r:20 end\n"
                           "b: r:40 end\n"),
                  &error));
  ASSERT_TRUE(driver.LoadPpzBank(SinePvi(400, 30000), &error)) << error;
  driver.Start();
  std::vector<int> volumes;
  for (int t = 1; t <= 7; ++t) {
    driver.Tick();
    // PPZ8 volumes here are steps of 0 to 15 times 8, so the division gives back the step.
    volumes.push_back(driver.PpzView(3).volume / 8);
  }
  // Two ticks of attack hold at 15, a drop of 2 to 13, then one step down every second tick.
  EXPECT_EQ(volumes, (std::vector<int>{15, 15, 13, 13, 12, 12, 11}));
  EXPECT_TRUE(driver.PpzView(3).sounding);
  // The note ends after 8 ticks. 40 ticks take 0.62 s, less than the 0.94 s the sample lasts at
  // this pitch, so reaching its end cannot be what stops the channel.
  for (int t = 8; t <= 40; ++t) driver.Tick();
  EXPECT_FALSE(driver.PpzView(3).sounding);  // released to the floor: the channel stops
}

TEST(FmpPlayback, SsgPartsWithToneAndNoiseOffPlayPpz) {
  Driver driver;
  std::string error;
  // 0x09 is bits 0 and 3 of the SSG mixer, which switch off tone and noise of the first channel.
  ASSERT_TRUE(
      driver.Load(Assemble(".part ssg1 a\na: vol F6 09 voltab 0F 7C 00 o4c:60 end\n"), &error));
  ASSERT_TRUE(driver.LoadPpzBank(SinePvi(300, 30000), &error)) << error;
  driver.Start();
  const auto pcm = RenderFrames(driver, 40000);
  // o4c gives the sample's own 300 Hz, clearly apart from the 523 Hz an SSG tone has for that
  // note.
  EXPECT_NEAR(MeasureHz(pcm, 4000, 30000, kRate), 300, 3);
}

TEST(FmpPlayback, BanksAreCheckedBeforeUse) {
  Driver driver;
  std::string error;
  // Both buffers are shorter than the 0x210 bytes of header that SinePvi puts before its data.
  EXPECT_FALSE(driver.LoadPvi(std::vector<uint8_t>(0x100, 0), &error));
  EXPECT_FALSE(driver.LoadPpzBank(std::vector<uint8_t>(0x20, 0), &error));
  std::vector<uint8_t> overlong(0x210 + 32, 0);
  // A stop of 0xFF claims 256 blocks, 8192 bytes, where only 32 follow the header. The bank as a
  // whole must still load.
  overlong[0x12] = 0xFF;  // voice 0 runs past the data: PPZ8 takes no voice from it
  EXPECT_TRUE(driver.LoadPpzBank(overlong, &error)) << error;
  const auto drums = fmpasm::BuildDrumPvi();
  EXPECT_TRUE(driver.LoadPvi(drums, &error)) << error;
  EXPECT_TRUE(driver.LoadPpzBank(drums, &error)) << error;
}

}  // namespace
}  // namespace hibiki::fmp
