// SPDX-License-Identifier: GPL-3.0-or-later
// Pins the player's exact output: a busy sixteen-track song of FM chords with
// LFOs and PCM8 samples, and the real songs when they are present. Any change
// to the sequencer, the OPM or PCM8 that alters a single bit of a sample
// changes these fingerprints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SongBuilder.h"
#include "fm/OutputHash.h"
#include "mdx/MdxPlayer.h"

namespace hibiki::mdx {
namespace {

namespace fs = std::filesystem;
using chips::testing::OutputHash;

// Renders songs through MdxPlayer and reduces the output to one 64-bit hash, which is compared
// with a stored constant. One song and its sample bank are generated here from fixed formulas, and
// the others are read from the test song directory. Each test loads the song, then the bank if
// there is one, then calls Reset before rendering. The block sizes follow a fixed sequence, so
// each run asks the player for the same pieces.
uint64_t HashOfRender(MdxPlayer& p, size_t frames) {
  OutputHash hash;
  std::vector<int16_t> buffer;
  size_t block = 1;
  while (frames > 0) {  // uneven blocks, as an output device asks for them
    const size_t n = std::min(frames, block);
    buffer.resize(2 * n);
    p.Render(buffer.data(), n);
    hash.Add(buffer);
    frames -= n;
    // Gives 1, 8, 57, 400, 802 and so on. The result lies between 1 and 1999, so the loop always
    // advances.
    block = block * 7 % 1999 + 1;
  }
  return hash.Value();
}

// Eight FM tracks of chords with pitch and amplitude LFOs and detune, eight PCM8 tracks.
std::vector<uint8_t> SixteenTrackSong() {
  test::SongLayout s;
  s.tracks = 16;
  s.data.resize(16);
  for (int t = 0; t < 8; ++t) {
    auto& d = s.data[static_cast<size_t>(t)];
    // Track 0 alone sets the tempo, to timer B 200, for the whole song.
    if (t == 0) d.insert(d.end(), {0xE8, 0xFF, 0xC8});
    // The track number picks one of the two voices and varies the settings, so the tracks do not
    // all play alike.
    d.insert(d.end(), {0xFD, static_cast<uint8_t>(t & 1),
                       0xFB, 0x0C,
                       0xF8, static_cast<uint8_t>(4 + t % 5),
                       0xEC, static_cast<uint8_t>(t % 3),
                       0x00, 0x08,
                       0x02, 0x00,
                       0xEB, 0x01,
                       0x10, 0x00,
                       0x20, 0x00,
                       0xF6, 0x40,
                       0x00});
    // Notes run from 0x90 up to 0xC8 on the last track. A length byte holds clocks minus one, so
    // the eight notes take 6 to 13 clocks, 76 in all.
    for (int n = 0; n < 8; ++n)
      d.insert(d.end(), {static_cast<uint8_t>(0x90 + t * 5 + n * 3), static_cast<uint8_t>(5 + n)});
    // The jump counts from the byte after its own 3-byte command: 16 bytes of notes plus those 3
    // lead back to the first note. Adding notes to the loop means changing the 16.
    d.insert(d.end(), {0xF5, 0xFF, static_cast<uint8_t>(0x100 - 16 - 3), 0xF1, 0x00});
  }
  // Notes 0x80 to 0x87 select the eight samples of SampleBank. Their lengths of 26 to 33 clocks
  // differ, so the tracks drift against each other. 0xFFFB is -5, which leads back to the note
  // byte.
  for (int t = 8; t < 16; ++t)
    s.data[static_cast<size_t>(t)] = {0xED,
                                      0x04,
                                      0xF6,
                                      0x80,
                                      0x00,
                                      static_cast<uint8_t>(0x80 + (t - 8)),
                                      static_cast<uint8_t>(17 + t),
                                      0xF5,
                                      0xFF,
                                      0xFB,
                                      0xF1,
                                      0x00};
  // The voice numbers 0 and 1 must match those the FM tracks select with t & 1.
  for (uint8_t v = 0; v < 2; ++v)
    s.voices.push_back({v,    static_cast<uint8_t>(v ? 0x3C : 0x3A),
                        0x0F, 0x71,
                        0x32, 0x04,
                        0x01, 0x22,
                        0x1A, 0x28,
                        0x00, 0x1F,
                        0x1C, 0x1F,
                        0x1A, 0x85,
                        0x06, 0x84,
                        0x07, 0x02,
                        0x03, 0x02,
                        0x03, 0x25,
                        0x36, 0x27,
                        0x38});
  return test::BuildMdx(s);
}

// Builds a 768-byte table whose first 8 entries are used, with the samples behind it. Sample 0
// lies at 768 with 3000 bytes, so sample 1 lies at 3768 with 3700.
std::vector<uint8_t> SampleBank() {
  std::vector<uint8_t> pdx(96 * 8, 0);
  for (int n = 0; n < 8; ++n) {
    const auto off = static_cast<uint32_t>(pdx.size());
    const uint32_t len = 3000 + 700 * static_cast<uint32_t>(n);
    for (int i = 0; i < 4; ++i) {
      pdx[static_cast<size_t>(n * 8 + i)] = static_cast<uint8_t>(off >> (24 - 8 * i));
      pdx[static_cast<size_t>(n * 8 + 4 + i)] = static_cast<uint8_t>(len >> (24 - 8 * i));
    }
    for (uint32_t i = 0; i < len; ++i)
      pdx.push_back(static_cast<uint8_t>((i * 37 + static_cast<uint32_t>(n)) ^ (i >> 3)));
  }
  return pdx;
}

TEST(MdxGolden, BusySongRendersTheSameBits) {
  MdxPlayer p;
  ASSERT_TRUE(p.LoadMdx(SixteenTrackSong())) << p.Messages();
  ASSERT_TRUE(p.LoadPdx(SampleBank()));
  p.Reset();
  EXPECT_TRUE(p.Messages().empty()) << p.Messages();
  // Twenty seconds at 62500 frames a second.
  const uint64_t hash = HashOfRender(p, 62500 * 20);
  EXPECT_EQ(hash, 0xc5b925a212918629u) << std::hex << "0x" << hash;
}

// A file that cannot be opened gives an empty vector, which the caller meets as a failed load.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MdxGolden, RealSongsRenderTheSameBits) {
  const fs::path dir = fs::path(HIBIKI_TESTSONGS_DIR) / "mdx";
  if (!fs::exists(dir)) GTEST_SKIP() << "no test songs at " << dir;
  struct Case {
    const char* mdx;
    const char* pdx;
    uint64_t expected;
  };
  const Case cases[] = {
      {"BOM_01.MDX", nullptr, 0xfe83c6c67a9b277b},
      {"DRA02.MDX", "DRA00.PDX", 0x560996a80af487a2},
      {"SONIC102.MDX", "SONIC1.PDX", 0x7997c1fe92a3ff42},
      {"KMSM037.mdx", "KMSM037.pdx", 0x5263f5e1f3ec755b},
      {"lfoma.mdx", nullptr, 0xfa76ddecbe2a8915},
      {"port.mdx", nullptr, 0x170a941a97a88c49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mdx);
    // GTEST_SKIP returns from the test body, so the first missing song ends the loop; songs before
    // it have been compared.
    if (!fs::exists(dir / c.mdx)) GTEST_SKIP() << "missing " << c.mdx;
    MdxPlayer p;
    ASSERT_TRUE(p.LoadMdx(ReadFile(dir / c.mdx))) << p.Messages();
    // A null name marks a song that is played without a bank.
    if (c.pdx) {
      ASSERT_TRUE(p.LoadPdx(ReadFile(dir / c.pdx)));
    }
    p.Reset();
    const uint64_t hash = HashOfRender(p, 62500 * 20);
    EXPECT_EQ(hash, c.expected) << std::hex << "0x" << hash;
  }
}

}  // namespace
}  // namespace hibiki::mdx
