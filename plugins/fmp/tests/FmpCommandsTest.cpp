// SPDX-License-Identifier: GPL-3.0-or-later
// Each command family of FM, SSG and ADPCM parts, by the register writes it causes.
#include <gtest/gtest.h>

#include <set>

#include "FmpListing.h"
#include "FmpTestRig.h"

namespace hibiki::fmp {
namespace {

using testing::Play;
using testing::WriteLog;
using testing::Writes;

Writes FirstTicks(const std::string& part, const std::string& body, int ticks) {
  Driver driver;
  Play(driver, std::string(testing::kSineVoice) + ".part " + part + " a\na: " + body + "\n");
  WriteLog log(driver);
  Writes all;
  for (int t = 0; t < ticks; ++t)
    for (const auto& w : log.TickBody()) all.push_back(w);
  return all;
}

bool Has(const Writes& w, uint16_t reg, uint8_t value) {
  return std::find(w.begin(), w.end(), std::pair<uint16_t, uint8_t>{reg, value}) != w.end();
}

std::set<uint8_t> Values(const Writes& w, uint16_t reg) {
  std::set<uint8_t> v;
  for (const auto& [a, x] : w)
    if (a == reg) v.insert(x);
  return v;
}

TEST(FmpCommands, WritesOfEachFamily) {
  struct Case {
    const char* part;
    const char* body;
    uint16_t reg;
    uint8_t value;
  };
  const Case cases[] = {
      // FM volume: carrier TL = volume - 8 (+ the voice's TL, 0 on operator 1).
      {"fm1", "tone 00 vol 20 o4c:10 end", 0x40, 0x18},
      {"fm1", "tone 00 voltab 00 o4c:10 end", 0x40, 0x38},
      {"fm1", "tone 00 vol 20 voldown o4c:10 end", 0x40, 0x1B},
      {"fm1", "tone 00 vol 20 volup o4c:10 end", 0x40, 0x15},
      {"fm1", "tone 00 vol 20 relvol 04 o4c:10 end", 0x40, 0x14},
      {"fm1", "tone 00 E2 04 01 o4c:10 end", 0x40, 0x0E},
      {"fm1", "tone 00 E2 04 01 E3 FE 01 o4c:10 end", 0x40, 0x10},
      // Pitch: detune on the F-number, the added detune of 7E 00.
      {"fm1", "tone 00 detune 05 o4c:10 end", 0xA0, 0x6F},
      {"fm1", "tone 00 detune 05 7E 00 03 o4c:10 end", 0xA0, 0x72},
      // Pan, raw writes (FM4-6 on the second bank), tempo.
      {"fm1", "tone 00 pan 80 o4c:10 end", 0xB4, 0x80},
      {"fm1", "reg 22 0B o4c:10 end", 0x22, 0x0B},
      {"fm4", "reg 22 0B o4c:10 end", 0x122, 0x0B},
      {"fm1", "tempo C8 o4c:10 end", 0x26, 0xC8},
      // Channel 3: special mode and the operators a part keys.
      {"fm3", "tone 00 lfoswitch 40 o4c:10 end", 0x27, 0x6A},
      {"fm3", "tone 00 fmop 04 CA o4c:10 end", 0x28, 0x32},
      // SSG: noise period, mixer, detune on the period.
      {"ssg1", "73 05 voltab 0F o4c:10 end", 0x06, 0x05},
      {"ssg1", "vol B8 07 voltab 0F o4c:10 end", 0x07, 0x3F},
      {"ssg1", "voltab 0F detune 10 o4c:10 end", 0x00, 0xEF},
      // ADPCM: level, pan.
      {"adpcm", "vol 40 o4c:10 end", 0x10B, 0x40},
      {"adpcm", "vol 40 voldown o4c:10 end", 0x10B, 0x3D},
      {"adpcm", "vol 40 relvol 10 o4c:10 end", 0x10B, 0x50},
      {"adpcm", "pan 80 o4c:10 end", 0x101, 0x82},
  };
  for (const Case& c : cases) {
    const Writes w = FirstTicks(c.part, c.body, 2);
    EXPECT_TRUE(Has(w, c.reg, c.value)) << c.part << ": " << c.body;
  }
}

TEST(FmpCommands, LfosAndPortamentoMoveOverTime) {
  // P LFO: the F-number swings around the note.
  EXPECT_GE(Values(FirstTicks("fm1", "tone 00 lfop 01 01 05 04 00 o4c:40 end", 20), 0xA0).size(),
            3u);
  // Portamento from C towards D in steps of 0x10: ends exactly on D.
  const Writes porta = FirstTicks("fm1", "tone 00 porta 32 00 01 10 o4c:40 end", 20);
  EXPECT_TRUE(Has(porta, 0xA0, 0x7A));
  uint8_t last = 0;
  for (const auto& [a, v] : porta)
    if (a == 0xA0) last = v;
  EXPECT_EQ(last, 0xB6);
  // A LFO (volume) and W LFO (TL of chosen operators) rewrite the total level.
  EXPECT_GE(Values(FirstTicks("fm1", "tone 00 env 01 01 02 04 o4c:40 end", 20), 0x40).size(), 3u);
  EXPECT_GE(Values(FirstTicks("fm1", "tone 00 fmop 02 01 01 02 04 01 o4c:40 end", 20), 0x40).size(),
            3u);
  // LFOs switched off stay still.
  EXPECT_EQ(
      Values(FirstTicks("fm1", "tone 00 lfop 01 01 05 04 00 lfoswitch A0 o4c:40 end", 20), 0xA0)
          .size(),
      1u);
}

TEST(FmpCommands, PitchLfoWaveforms) {
  // Rate 1, depth 4, a step every tick from the note's first tick; the F-number
  // low byte of ticks 2..9 (each tick writes what the tick before moved).
  struct Case {
    int wave;
    std::vector<int> offsets;
  };
  const Case cases[] = {
      {0, {1, 2, 1, 0, -1, -2, -1, 0}},   // triangle: +-R*Dp/2
      {1, {1, -2, -1, 0, 1, -2, -1, 0}},  // sawtooth: ramp and jump back
      {2, {2, -2, 2, -2, 2, -2, 2, -2}},  // square
      {3, {1, 2, 2, 2, 2, 2, 2, 2}},      // linear: Dp/2 steps, then still
      {4, {2, 0, -2, 0, 2, 0, -2, 0}},    // staircase
  };
  for (const Case& c : cases) {
    Driver driver;
    Play(driver, std::string(testing::kSineVoice) + ".part fm1 a\na: tone 00 lfop 01 01 01 04 0" +
                     std::to_string(c.wave) + " o4c:40 end\n");
    WriteLog log(driver);
    log.Tick();
    std::vector<int> offsets;
    for (int t = 2; t <= 9; ++t) {
      int low = -1;
      for (const auto& [a, v] : log.Tick())
        if (a == 0xA0) low = v;
      offsets.push_back(low < 0 ? (offsets.empty() ? 0 : offsets.back()) : low - 0x6A);
    }
    EXPECT_EQ(offsets, c.offsets) << "wave " << c.wave;
  }
}

TEST(FmpCommands, UnknownBytesStopThePartAndUnusedOnesAreSkipped) {
  EXPECT_FALSE(Has(FirstTicks("fm1", "tone 00 E5 o4c:10 end", 3), 0x28, 0xF0));
  EXPECT_TRUE(Has(FirstTicks("fm1", "tone 00 7D 00 o4c:10 end", 3), 0x28, 0xF0));
  EXPECT_FALSE(Has(FirstTicks("ssg1", "voltab 0F E2 o4c:10 end", 3), 0x08, 0x0F));
}

}  // namespace
}  // namespace hibiki::fmp
