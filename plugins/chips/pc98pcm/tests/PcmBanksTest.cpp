// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BankBuilder.h"
#include "pc98pcm/PcmBanks.h"
#include "pcm/YamahaAdpcm.h"
#include "ym2608/Ym2608.h"

namespace hibiki::chips::pc98pcm {
namespace {

using namespace testing;

// Checks the bank parsers on small files built in memory. Well-formed files must yield the
// expected sample counts, values, rates and loops, and damaged ones must be refused with an exact
// message. The last test carries a parsed PPC image on into an emulated YM2608 and listens to the
// result.
TEST(PcmBanksTest, ParsesEachFormat) {
  PcmBank bank;
  AdpcmImage image;
  std::string error;

  // Two lengths show that the second sample is found at its own offset, 100, and not at the start
  // of the data.
  ASSERT_TRUE(ParsePzi(Pzi({100, 50}, 8000), &bank, &error)) << error;
  ASSERT_EQ(bank.samples.size(), 128u);
  EXPECT_EQ(bank.samples[1].data.size(), 50u);
  EXPECT_EQ(bank.samples[1].data[0], (0xC0 - 128) * 256);
  EXPECT_EQ(bank.samples[0].rateHz, 8000u);
  EXPECT_EQ(bank.samples[0].loopStart, -1);
  // Entry 2 was left zeroed by the builder; it still has a slot, but an empty one.
  EXPECT_TRUE(bank.samples[2].Empty());

  ASSERT_TRUE(ParsePvi(Pvi(2), &bank, &image, &error)) << error;
  EXPECT_EQ(bank.samples[0].data.size(), 128u);  // 64 bytes, two nibbles each
  // A new decoder is in its start state, so feeding it 7, the high nibble of the first byte 0x71,
  // gives the value the first sample must have.
  pcm::YamahaAdpcmDecoder decoder;
  EXPECT_EQ(bank.samples[0].data[0], decoder.Decode(0x7));
  EXPECT_EQ(bank.samples[0].rateHz, AdpcmRateHz(0x49BA));
  EXPECT_EQ(image.bytes.size(), 64u);

  ASSERT_TRUE(ParseP86(P86(300, -5), &bank, &error)) << error;
  EXPECT_EQ(bank.samples[0].data.size(), 300u);
  EXPECT_EQ(bank.samples[0].data[7], -5 * 256);

  // PPS samples stay raw levels, so 0xF8 is expected as 15 and 8 without scaling to 16 bits.
  ASSERT_TRUE(ParsePps(Pps(10, 0xF8), &bank, &error)) << error;
  ASSERT_EQ(bank.samples[0].data.size(), 20u);
  EXPECT_EQ(bank.samples[0].data[0], 15);
  EXPECT_EQ(bank.samples[0].data[1], 8);

  ASSERT_TRUE(ParsePpc(Ppc(3), &image, &error)) << error;
  // PPC addresses count blocks of 32 bytes, so 0x26 is byte 1216.
  EXPECT_EQ(image.byteAddress, 0x26u * 32);
  EXPECT_EQ(image.bytes.size(), 96u);
  // The stop address is inclusive: three blocks from 0x26 end at 0x28.
  EXPECT_EQ(image.addresses[0], (std::pair<uint16_t, uint16_t>{0x26, 0x28}));
}

TEST(PcmBanksTest, PziLoopsOutsideTheSamplePlayWithoutLoop) {
  std::vector<uint8_t> f = Pzi({100}, 8000);
  // A loop from 10 to 60 fits the 100-byte sample and is kept.
  Poke32(f, 0x20 + 8, 10);
  Poke32(f, 0x20 + 12, 60);
  PcmBank bank;
  std::string error;
  ASSERT_TRUE(ParsePzi(f, &bank, &error));
  EXPECT_EQ(bank.samples[0].loopStart, 10);
  EXPECT_EQ(bank.samples[0].loopEnd, 60);
  // The loop end is exclusive, so 100 would still be valid and 101 is the first value too far. The
  // file is accepted all the same; only the loop is dropped.
  Poke32(f, 0x20 + 12, 101);
  ASSERT_TRUE(ParsePzi(f, &bank, &error));
  EXPECT_EQ(bank.samples[0].loopStart, -1);
}

// One damaged file: what names the case in a failure message, and error is the full text the
// parser must give.
struct BadFile {
  const char* what;
  std::vector<uint8_t> bytes;
  const char* error;
};

// Takes its vector by value, so a builder's result can be shortened in place and passed on within
// one expression.
std::vector<uint8_t> Cut(std::vector<uint8_t> v, size_t size) {
  v.resize(size);
  return v;
}
std::vector<uint8_t> With(std::vector<uint8_t> v, size_t at, uint8_t value) {
  v[at] = value;
  return v;
}

// The parsers differ in their output arguments, so each lambda supplies throwaway outputs and
// leaves one common signature for the table.
TEST(PcmBanksTest, MalformedFilesAreRefused) {
  auto pzi = [](std::span<const uint8_t> f, std::string* e) {
    PcmBank b;
    return ParsePzi(f, &b, e);
  };
  auto pvi = [](std::span<const uint8_t> f, std::string* e) {
    PcmBank b;
    AdpcmImage i;
    return ParsePvi(f, &b, &i, e);
  };
  auto p86 = [](std::span<const uint8_t> f, std::string* e) {
    PcmBank b;
    return ParseP86(f, &b, e);
  };
  auto pps = [](std::span<const uint8_t> f, std::string* e) {
    PcmBank b;
    return ParsePps(f, &b, e);
  };
  auto ppc = [](std::span<const uint8_t> f, std::string* e) {
    AdpcmImage i;
    return ParsePpc(f, &i, e);
  };
  auto ppz = [](std::span<const uint8_t> f, std::string* e) {
    PcmBank b;
    return ParsePpzBank(f, &b, e);
  };
  using Parser = std::function<bool(std::span<const uint8_t>, std::string*)>;
  // Each case breaks one thing and leaves the earlier checks satisfied, so the expected message
  // shows which check fired. With lengths 10 and 20 and only 25 data bytes, PZI sample 0 fits and
  // sample 1 does not. Setting byte 0x23 to 0x80 makes the first PZI start 0x80000000, and byte
  // 0x15 set to 1 makes the P86 length 0x1000A. The PPS sample needs bytes 84 to 93, so a cut at
  // 90 loses its end.
  const std::vector<std::pair<Parser, BadFile>> cases = {
      {pzi, {"PZI empty", {}, "not a PZI bank"}},
      {pzi, {"PZI wrong magic", With(Pzi({10}, 8000), 3, '9'), "not a PZI bank"}},
      {pzi, {"PZI truncated header", Cut(Pzi({10}, 8000), 0x100), "PZI header truncated"}},
      {pzi,
       {"PZI truncated data", Cut(Pzi({10, 20}, 8000), 0x920 + 25),
        "PZI sample 1 runs past the end of the file"}},
      {pzi,
       {"PZI start past the end", With(Pzi({10}, 8000), 0x23, 0x80),
        "PZI sample 0 runs past the end of the file"}},
      {pvi, {"PVI wrong magic", With(Pvi(1), 0, 'X'), "not a PVI bank"}},
      {pvi, {"PVI truncated header", Cut(Pvi(1), 0x100), "PVI header truncated"}},
      {pvi,
       {"PVI truncated data", Cut(Pvi(4), 0x210 + 100),
        "PVI sample 0 runs past the end of the file"}},
      {pvi,
       {"PVI stop before start", With(With(Pvi(4), 0x10, 3), 0x12, 1),
        "PVI sample 0 runs past the end of the file"}},
      {p86, {"P86 wrong magic", With(P86(10), 0, 'Q'), "not a P86 bank"}},
      {p86, {"P86 truncated header", Cut(P86(10), 0x300), "P86 header truncated"}},
      {p86,
       {"P86 shorter than stated", Cut(P86(100), 0x610 + 50),
        "P86 file shorter than its header says"}},
      {p86,
       {"P86 length past the end", With(P86(10), 0x15, 1),
        "P86 sample 0 runs past the end of the file"}},
      {pps, {"PPS truncated header", Cut(Pps(10), 40), "PPS header truncated"}},
      {pps, {"PPS sample past the end", Cut(Pps(10), 90), "PPS sample 0 lies outside the file"}},
      {pps,
       {"PPS start inside the header", With(Pps(10), 0, 10), "PPS sample 0 lies outside the file"}},
      {ppc, {"PPC wrong magic", With(Ppc(2), 5, '?'), "not a PPC bank"}},
      {ppc, {"PPC truncated header", Cut(Ppc(2), 0x200), "PPC header truncated"}},
      {ppc,
       {"PPC sample past the data", Cut(Ppc(4), 0x420 + 64),
        "PPC sample 0 lies outside the file's data"}},
      {ppc,
       {"PPC start below the bank", With(Ppc(2), 0x20, 0x10),
        "PPC sample 0 lies outside the file's data"}},
      {ppz, {"PPZ of another kind", P86(10), "neither a PVI nor a PZI bank"}},
  };
  for (const auto& [parse, c] : cases) {
    // The string is new for each case, so a message left by an earlier one cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_FALSE(parse(c.bytes, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(PcmBanksTest, PpcBankPlaysFromTheYm2608Memory) {
  AdpcmImage image;
  std::string error;
  ASSERT_TRUE(ParsePpc(Ppc(2, 0x77), &image, &error)) << error;
  Ym2608 chip;
  // The image goes to its own byte address, so the block addresses from the file can be written to
  // the chip unchanged.
  ASSERT_TRUE(chip.LoadAdpcmMemory(image.byteAddress, image.bytes));
  const auto [start, stop] = image.addresses[0];
  chip.Write(0x101, 0xC0);
  // Start and stop are 16-bit and each goes in as two register writes, low byte first.
  chip.Write(0x102, static_cast<uint8_t>(start));
  chip.Write(0x103, static_cast<uint8_t>(start >> 8));
  chip.Write(0x104, static_cast<uint8_t>(stop));
  chip.Write(0x105, static_cast<uint8_t>(stop >> 8));
  chip.Write(0x109, 0xFF);
  chip.Write(0x10A, 0xFF);
  chip.Write(0x10B, 0xFF);
  // This write starts playback, so it comes after the addresses, rate and level are set.
  chip.Write(0x100, 0xA0);
  // Frames are interleaved left and right, so 200 frames need 400 values and index 2 * 100 is the
  // left side of frame 100.
  std::vector<int16_t> buf(2 * 200);
  chip.Render(buf.data(), 200);
  EXPECT_GT(buf[2 * 100], 1000);                                 // rising steadily from 0x7 nibbles
  EXPECT_FALSE(chip.ReadExtendedStatus() & Ym2608::kAdpcmBusy);  // 128 nibbles, then the end
}

}  // namespace
}  // namespace hibiki::chips::pc98pcm
