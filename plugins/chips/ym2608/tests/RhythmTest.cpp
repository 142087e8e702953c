// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OpnaTestRig.h"
#include "WavFile.h"

namespace hibiki::chips::testing {
namespace {

// Builds small WAV files in memory and plays them through the chip's rhythm registers, to check
// level, pan, length and resampling. Most of the sounds are constants, so one output sample or a
// count of nonzero samples is enough to judge by. A fixture with a temporary folder covers loading
// by file name, and the last tests call the WAV parser directly with broken and unusual files. The
// two Put helpers append numbers with the low byte first, as WAV requires.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
// The low half goes first: 0x12345678 is stored as 78 56 34 12.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// A mono 16-bit WAV holding `samples`.
std::vector<uint8_t> Wav(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels = 1,
                         uint16_t bits = 16) {
  std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
  // Counts two bytes per value whatever `bits` says, because the samples are always written as
  // 16-bit words. An 8-bit file therefore holds two data bytes per value.
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  Put32(v, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) v.push_back(static_cast<uint8_t>(c));
  Put32(v, 16);
  // Format 1 is plain PCM.
  Put16(v, 1);
  Put16(v, channels);
  Put32(v, rate);
  // Bytes per second: 22050 Hz in 16-bit stereo gives 88200.
  Put32(v, rate * channels * bits / 8);
  Put16(v, static_cast<uint16_t>(channels * bits / 8));
  Put16(v, bits);
  for (char c : std::string("data")) v.push_back(static_cast<uint8_t>(c));
  // This size lies at bytes 40-43 and the samples start at byte 44. Tests below patch the file at
  // these offsets.
  Put32(v, dataBytes);
  for (int16_t s : samples) Put16(v, static_cast<uint16_t>(s));
  return v;
}

// A drum sound holding a constant, so that levels read straight off the output.
std::vector<uint8_t> ConstantWav(int16_t value, size_t length = 4000) {
  // 55466 is the chip's default output rate, so the sound passes without a change of rate.
  return Wav(std::vector<int16_t>(length, value), 55466);
}

// Keys the drums and reads frame 32 of 64, away from the start of the sound. The sound must last
// longer than that for its level to show.
double LevelAfterKey(Ym2608& chip, uint8_t drums, int side = 0) {
  chip.Write(0x10, drums);
  std::vector<int16_t> buf(2 * 64);
  chip.Render(buf.data(), 64);
  return buf[2 * 32 + static_cast<size_t>(side)];
}

TEST(RhythmTest, LevelsStepBy075DbAndPanRoutes) {
  Ym2608 chip;
  std::string error;
  ASSERT_TRUE(chip.SetRhythmSound(0, ConstantWav(16000), &error)) << error;
  chip.Write(0x11, 0x3F);
  // 0xDF is both pan bits (0xC0) with the highest drum level (0x1F).
  chip.Write(0x18, 0xDF);
  const double full = LevelAfterKey(chip, 0x01);
  EXPECT_NEAR(full, 16000, 8);
  chip.Write(0x18, 0xDF - 8);  // drum level 8 steps down
  // 8 steps of 0.75 dB are 6 dB.
  EXPECT_NEAR(Db(LevelAfterKey(chip, 0x01) / full), -6.0, 0.05);
  chip.Write(0x11, 0x3F - 4);  // and the total level 4 more
  // The two levels add up: 8 + 4 steps are 9 dB below full.
  EXPECT_NEAR(Db(LevelAfterKey(chip, 0x01) / full), -9.0, 0.05);
  chip.Write(0x18, 0x40 | 0x1F);  // right only
  chip.Write(0x11, 0x3F);
  EXPECT_EQ(LevelAfterKey(chip, 0x01, 0), 0);
  EXPECT_NEAR(LevelAfterKey(chip, 0x01, 1), 16000, 8);
}

TEST(RhythmTest, DumpStopsADrumAndSoundsEndOnTheirOwn) {
  Ym2608 chip;
  std::string error;
  ASSERT_TRUE(chip.SetRhythmSound(3, ConstantWav(8000, 200), &error)) << error;
  chip.Write(0x11, 0x3F);
  // Drum 3 has its level at 0x18 + 3 and its key bit at 1 << 3 = 0x08.
  chip.Write(0x1B, 0xDF);
  EXPECT_GT(LevelAfterKey(chip, 0x08), 7000);
  // Bit 7 turns the key write into a dump of the named drums.
  chip.Write(0x10, 0x88);
  std::vector<int16_t> buf(2 * 8);
  chip.Render(buf.data(), 8);
  // The left side of the last of the 8 frames. Only 72 of the sound's 200 samples have gone by, so
  // the silence comes from the dump and not from the end of the sound.
  EXPECT_EQ(buf[14], 0);
  chip.Write(0x10, 0x08);
  std::vector<int16_t> longer(2 * 400);
  chip.Render(longer.data(), 400);
  // Keying after a dump plays the sound from its beginning, so frame 100 still sounds.
  EXPECT_GT(longer[2 * 100], 7000);
  EXPECT_EQ(longer[2 * 399], 0);  // 200 samples long
}

TEST(RhythmTest, WavAtAnotherRateIsResampled) {
  // 1000 samples at 11 kHz last about 5042 output samples.
  Ym2608 chip;
  std::string error;
  ASSERT_TRUE(chip.SetRhythmSound(1, Wav(std::vector<int16_t>(1000, 12000), 11000), &error))
      << error;
  chip.Write(0x11, 0x3F);
  chip.Write(0x19, 0xDF);
  chip.Write(0x10, 0x02);
  std::vector<int16_t> buf(2 * 6000);
  chip.Render(buf.data(), 6000);
  size_t sounding = 0;
  // The sound is a nonzero constant, so the number of nonzero left samples is its length at the
  // output rate.
  for (size_t i = 0; i < 6000; ++i) sounding += buf[2 * i] != 0;
  EXPECT_NEAR(static_cast<double>(sounding), 1000 * 55466.0 / 11000, 8);
}

// Gives each test a folder of its own, named after the test so that two of them do not see each
// other's files.
class RhythmFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("hibiki_rhythm_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // Runs after a failed ASSERT as well, so the folder does not stay behind.
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the chip reads it.
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path folder_;
};

TEST_F(RhythmFolderTest, MissingSoundsAreReportedAndStaySilent) {
  Ym2608 chip;
  const Ym2608::RhythmReport report = chip.LoadRhythmSounds(folder_);
  EXPECT_EQ(report.loaded, 0);
  ASSERT_EQ(report.messages.size(), 6u);
  EXPECT_EQ(report.messages[0], "2608_BD.WAV: not found");
  chip.Write(0x11, 0x3F);
  // Every drum is set to full level, so silence can only come from the missing sounds.
  for (uint16_t r = 0x18; r <= 0x1D; ++r) chip.Write(r, 0xDF);
  EXPECT_EQ(LevelAfterKey(chip, 0x3F), 0);
}

TEST_F(RhythmFolderTest, FindsSoundsInAnyLetterCaseAndReportsBadOnes) {
  WriteFile("2608_bd.wav", ConstantWav(1000));
  WriteFile("2608_SD.WAV", ConstantWav(1000));
  // Found by its name in spite of the mixed case, but four bytes are too few to parse, so this
  // tests the error message and not the search.
  WriteFile("2608_Top.Wav", {'R', 'I', 'F', 'F'});
  WriteFile("2608_RYM.WAV", ConstantWav(1000));
  Ym2608 chip;
  const Ym2608::RhythmReport report = chip.LoadRhythmSounds(folder_);
  // Drums 0 and 1 load under their usual names and drum 5 under its second name.
  EXPECT_EQ(report.loaded, 3);
  EXPECT_TRUE(chip.HasRhythmSound(0));
  EXPECT_TRUE(chip.HasRhythmSound(5));
  EXPECT_FALSE(chip.HasRhythmSound(2));
  const std::vector<std::string> expected = {"2608_TOP.WAV: not a RIFF WAVE file",
                                             "2608_HH.WAV: not found", "2608_TOM.WAV: not found"};
  // Messages come in drum order and use the standard upper-case name, even where the file on disk
  // is spelled differently.
  EXPECT_EQ(report.messages, expected);
}

TEST(WavFileTest, MalformedFilesAreRefused) {
  const std::vector<uint8_t> good = Wav({1, 2, 3, 4}, 44100);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "not a RIFF WAVE file"});
  // The first 12 bytes hold only RIFF, the size and WAVE, with no chunk after them.
  cases.push_back(
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), "no format chunk"});
  // Leaves 5 of the 8 data bytes that the header announces.
  cases.push_back({"truncated data", std::vector<uint8_t>(good.begin(), good.end() - 3),
                   "chunk runs past the end of the file"});
  std::vector<uint8_t> wrongTag = good;
  // Byte 8 is the W of WAVE.
  wrongTag[8] = 'X';
  cases.push_back({"not WAVE", wrongTag, "not a RIFF WAVE file"});
  cases.push_back(
      {"24-bit", Wav({0, 0, 0}, 44100, 1, 24), "not 8- or 16-bit PCM in one or two channels"});
  cases.push_back(
      {"no channels", Wav({0}, 44100, 0, 16), "not 8- or 16-bit PCM in one or two channels"});
  std::vector<uint8_t> huge = good;
  // With a size of 0xFFFFFFFF, offset plus size would wrap in 32 bits and could look as if it
  // fitted.
  huge[40] = huge[41] = huge[42] = huge[43] = 0xFF;  // data size past the end
  cases.push_back({"data size too large", huge, "chunk runs past the end of the file"});
  for (const Case& c : cases) {
    opna::WavSound sound;
    std::string error;
    EXPECT_FALSE(opna::ParseWav(c.bytes, &sound, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(WavFileTest, StereoAndEightBitBecomeMono16) {
  opna::WavSound sound;
  std::string error;
  ASSERT_TRUE(opna::ParseWav(Wav({1000, 3000, -100, -300}, 22050, 2), &sound, &error)) << error;
  // The two sides are averaged: (1000 + 3000) / 2 = 2000 and (-100 - 300) / 2 = -200.
  EXPECT_EQ(sound.samples, (std::vector<int16_t>{2000, -200}));
  EXPECT_EQ(sound.rateHz, 22050u);
  std::vector<uint8_t> eight = Wav({0}, 8000, 1, 8);  // two bytes of data: 0x00, 0x00
  eight[44] = 0xFF;
  eight[45] = 0x80;
  ASSERT_TRUE(opna::ParseWav(eight, &sound, &error)) << error;
  // 8-bit WAV samples are unsigned around 128: 0xFF becomes (255 - 128) · 256 and 0x80 becomes 0.
  EXPECT_EQ(sound.samples, (std::vector<int16_t>{127 * 256, 0}));
}

}  // namespace
}  // namespace hibiki::chips::testing
