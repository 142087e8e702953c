// SPDX-License-Identifier: GPL-3.0-or-later
// Pins the OPM's exact output over long scripted runs: any change to the
// rendering that alters a single bit of a sample changes these fingerprints.
// The scripts key notes on and off across every connection with the LFO,
// noise, CSM and timers in play, so that operators fall silent and come back.
#include <gtest/gtest.h>

#include "fm/ScriptedRun.h"
#include "ym2151/Ym2151.h"

namespace hibiki::chips {
namespace {

using testing::HashScriptedRun;
using testing::ScriptedRunResult;
using testing::ScriptRandom;

// Register writes as a song driver makes them: voices with audible settings,
// notes, LFO and noise changes, now and then a random register.
void SongLikeWrites(Ym2151& opm, ScriptRandom& rng) {
  const auto ch = static_cast<uint8_t>(rng.Below(8));
  switch (rng.Below(10)) {
    case 0:
    case 1: {  // a new voice
      opm.Write(0x20 + ch, static_cast<uint8_t>((rng.Below(4) << 6) | (rng.Byte() & 0x3F)));
      opm.Write(0x38 + ch, rng.Byte());
      for (uint8_t op = 0; op < 4; ++op) {
        const auto r = static_cast<uint8_t>(8 * op + ch);
        opm.Write(0x40 + r, rng.Byte());
        opm.Write(0x60 + r,
                  static_cast<uint8_t>(rng.Chance(20) ? rng.Byte() & 0x7F : rng.Byte() & 0x3F));
        opm.Write(0x80 + r,
                  static_cast<uint8_t>((rng.Byte() & 0xC0) |
                                       (rng.Chance(80) ? 16 + rng.Below(16) : rng.Below(32))));
        opm.Write(0xA0 + r, rng.Byte());
        opm.Write(0xC0 + r, rng.Byte());
        opm.Write(0xE0 + r, rng.Byte());
      }
      break;
    }
    case 2:
    case 3:
    case 4:  // a note
      opm.Write(0x08, ch);
      opm.Write(0x28 + ch, rng.Byte());
      opm.Write(0x30 + ch, rng.Byte());
      opm.Write(0x08, static_cast<uint8_t>((rng.Chance(70) ? 0x78 : rng.Byte() & 0x78) | ch));
      break;
    case 5:  // key off
      opm.Write(0x08, ch);
      break;
    case 6:  // LFO
      opm.Write(static_cast<uint8_t>(0x18 + (rng.Below(3) == 0 ? 3 : rng.Below(2))), rng.Byte());
      if (rng.Chance(10)) opm.Write(0x01, static_cast<uint8_t>(rng.Below(2) * 2));
      break;
    case 7:  // noise
      opm.Write(0x0F, rng.Byte());
      break;
    case 8:  // timers, now and then with CSM
      opm.Write(0x10, rng.Byte());
      opm.Write(0x11, rng.Byte());
      opm.Write(0x12, rng.Byte());
      opm.Write(0x14, static_cast<uint8_t>(rng.Byte() & (rng.Chance(30) ? 0xBF : 0x3F)));
      break;
    default:  // any register
      opm.Write(rng.Byte(), rng.Byte());
      break;
  }
}

TEST(Ym2151Golden, ScriptedRunsRenderTheSameBits) {
  struct Case {
    uint64_t seed;
    size_t frames;
    uint64_t expected;
  };
  const Case cases[] = {
      {1, 62500 * 20, 0xf88cad759a009b52},
      {2, 62500 * 20, 0xbe9902f055b2bdc7},
      {3, 62500 * 10, 0xf382c41f28afea43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    Ym2151 opm;
    ScriptRandom rng(c.seed);
    const ScriptedRunResult run = HashScriptedRun(
        rng, c.frames, 6, [&] { SongLikeWrites(opm, rng); },
        [&](int16_t* stereo, size_t n) { opm.Generate(stereo, n); },
        [&] { return opm.ReadStatus(); });
    EXPECT_GT(run.sounding, c.frames) << "the script should keep most of the run sounding";
    EXPECT_EQ(run.hash, c.expected) << std::hex << "0x" << run.hash;
  }
}

}  // namespace
}  // namespace hibiki::chips
