// SPDX-License-Identifier: GPL-3.0-or-later
// Pins the OPNA's exact output over long scripted runs: FM with every
// algorithm, SSG-type envelopes, the LFO, channel 3 special mode and CSM; the
// SSG; the rhythm part; the ADPCM unit; the timers and flags. Any change to
// the rendering that alters a single bit changes these fingerprints.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fm/ScriptedRun.h"
#include "ym2608/Ym2608.h"

namespace hibiki::chips {
namespace {

using testing::HashScriptedRun;
using testing::ScriptedRunResult;
using testing::ScriptRandom;

// A mono 16-bit WAV of a decaying pseudo-random drum.
std::vector<uint8_t> DrumWav(ScriptRandom& rng, size_t samples, uint32_t rate) {
  // A 44-byte header and two bytes a sample. The fields are put in byte by byte, low byte first,
  // so the result does not depend on the machine's byte order.
  std::vector<uint8_t> v(44 + 2 * samples, 0);
  auto put32 = [&](size_t at, uint32_t x) {
    for (size_t i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
  };
  auto put16 = [&](size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
  };
  std::memcpy(v.data(), "RIFF", 4);
  put32(4, static_cast<uint32_t>(v.size() - 8));
  std::memcpy(v.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, rate);
  put32(28, 2 * rate);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(v.data() + 36, "data", 4);
  put32(40, static_cast<uint32_t>(2 * samples));
  for (size_t i = 0; i < samples; ++i) {
    // Linear fade: the first sample keeps its full value and the last is divided by the sample
    // count. Multiplying first keeps the precision, and the product fits 32 bits for the lengths
    // used here, below 22000.
    const auto s = static_cast<int32_t>(static_cast<int16_t>(rng.Next())) *
                   static_cast<int32_t>(samples - i) / static_cast<int32_t>(samples);
    put16(44 + 2 * i, static_cast<uint16_t>(s));
  }
  return v;
}

// Channels 0 to 2 sit in the first register bank and 3 to 5 in the second: channel 4 gives 0x101,
// so its 0xB0 register is 0x1B1.
uint16_t Bank(int ch) { return static_cast<uint16_t>((ch >= 3 ? 0x100 : 0) + ch % 3); }

// Register writes as a song driver makes them, and now and then a random one.
// `fmOnly` keeps to the FM part, so that nothing else can cover its output.
void SongLikeWrites(Ym2608& chip, ScriptRandom& rng, bool fmOnly) {
  // Every draw from rng shifts all later ones, so adding, removing or reordering a draw changes
  // the script and with it the expected hashes.
  const int ch = static_cast<int>(rng.Below(6));
  const uint16_t base = Bank(ch);
  // The key register's channel code skips 3: channels 3, 4 and 5 are written as 4, 5 and 6.
  const auto key = static_cast<uint8_t>(ch < 3 ? ch : ch + 1);
  const uint32_t kind = rng.Below(14);
  // Kinds 0 to 13 fold onto the seven FM cases, two kinds to each, so the FM cases keep their
  // relative weights.
  switch (fmOnly ? kind % 7 : kind) {
    case 0:
    case 1:  // a new FM voice
      chip.Write(0xB0 + base, rng.Byte());
      chip.Write(0xB4 + base,
                 static_cast<uint8_t>(rng.Chance(80) ? 0xC0 | (rng.Byte() & 0x37) : rng.Byte()));
      for (int op = 0; op < 4; ++op) {
        // Operator registers lie 4 apart: channel 4 with op 2 gives 0x109, so its total level goes
        // to 0x149.
        const auto r = static_cast<uint16_t>(base + 4 * op);
        chip.Write(0x30 + r, rng.Byte());
        // Total level is an attenuation, so the usual 0x3F mask keeps the operator in the louder
        // half of the range.
        chip.Write(0x40 + r,
                   static_cast<uint8_t>(rng.Chance(20) ? rng.Byte() & 0x7F : rng.Byte() & 0x3F));
        // Attack rates are mostly 16 or more, so that notes become audible soon after key on.
        chip.Write(0x50 + r,
                   static_cast<uint8_t>((rng.Byte() & 0xC0) |
                                        (rng.Chance(80) ? 16 + rng.Below(16) : rng.Below(32))));
        chip.Write(0x60 + r, rng.Byte());
        chip.Write(0x70 + r, rng.Byte());
        chip.Write(0x80 + r, rng.Byte());
        chip.Write(0x90 + r, static_cast<uint8_t>(rng.Chance(25) ? 8 | rng.Below(8) : 0));
      }
      break;
    case 2:
    case 3:
    case 4:  // a note
      // Key off first, since a key on restarts the envelope only from the released state.
      chip.Write(0x28, key);
      // The high byte with the block is latched and takes effect when the low byte is written, so
      // it goes first.
      chip.Write(0xA4 + base, rng.Byte());
      chip.Write(0xA0 + base, rng.Byte());
      chip.Write(0x28, static_cast<uint8_t>((rng.Chance(70) ? 0xF0 : rng.Byte() & 0xF0) | key));
      break;
    case 5:  // key off
      chip.Write(0x28, key);
      break;
    case 6:  // LFO, channel 3 mode, timers
      chip.Write(0x22, rng.Byte());
      if (rng.Chance(40)) {
        chip.Write(static_cast<uint16_t>(0xA8 + rng.Below(3)), rng.Byte());
        chip.Write(static_cast<uint16_t>(0xAC + rng.Below(3)), rng.Byte());
      }
      if (rng.Chance(40)) {
        // Timer periods are set before 0x27, which can start the timers and also selects the
        // channel 3 mode.
        chip.Write(0x24, rng.Byte());
        chip.Write(0x25, rng.Byte());
        chip.Write(0x26, rng.Byte());
        chip.Write(0x27, rng.Byte());
      }
      break;
    case 7:
    case 8:  // SSG
      // Registers 0 to 13 make the sound; 14 and 15 are the I/O ports.
      chip.Write(static_cast<uint16_t>(rng.Below(14)), rng.Byte());
      break;
    case 9:  // rhythm
      chip.Write(0x11, rng.Byte());
      chip.Write(static_cast<uint16_t>(0x18 + rng.Below(6)), rng.Byte());
      // Bit 7 stops drums instead of starting them, so it is masked off in most draws. Levels are
      // set before this trigger.
      chip.Write(0x10, static_cast<uint8_t>(rng.Chance(85) ? rng.Byte() & 0x3F : rng.Byte()));
      break;
    case 10: {  // ADPCM
      // The end stays below 0x2400, so the sum fits the two address registers.
      const uint16_t start = static_cast<uint16_t>(rng.Below(0x2000)),
                     length = static_cast<uint16_t>(rng.Below(0x400));
      chip.Write(0x101, static_cast<uint8_t>((rng.Below(4) << 6) | (rng.Below(4) == 0 ? 0 : 2)));
      chip.Write(0x102, static_cast<uint8_t>(start));
      chip.Write(0x103, static_cast<uint8_t>(start >> 8));
      chip.Write(0x104, static_cast<uint8_t>(start + length));
      chip.Write(0x105, static_cast<uint8_t>((start + length) >> 8));
      chip.Write(0x109, rng.Byte());
      chip.Write(0x10A, rng.Byte());
      chip.Write(0x10B, rng.Byte());
      // Last, because bit 7 starts playback and the addresses, rate and level must be in place by
      // then.
      chip.Write(0x100,
                 static_cast<uint8_t>(rng.Chance(80) ? 0xA0 | (rng.Byte() & 0x10) : rng.Byte()));
      break;
    }
    case 11: chip.Write(0x110, rng.Byte()); break;
    default:  // any register of either bank
      chip.Write(static_cast<uint16_t>(rng.Below(0x200)), rng.Byte());
      break;
  }
}

TEST(Ym2608Golden, ScriptedRunsRenderTheSameBits) {
  struct Case {
    uint64_t seed;
    bool fmOnly;
    size_t frames;
    uint64_t expected;
  };
  const Case cases[] = {
      {1, false, 55466 * 20, 0xe72bf305edf5b635},
      {2, false, 55466 * 20, 0x48a06c6b7eb199c2},
      {3, false, 55466 * 10, 0x75104af980977689},
      {4, true, 55466 * 20, 0x2c60d6301e2d58bd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    // A new chip and generator for each case, so that no result depends on the cases before it.
    Ym2608 chip;
    ScriptRandom rng(c.seed);
    std::string error;
    // The drums and the ADPCM memory draw from the same generator as the script, so their sizes
    // also fix which writes follow.
    for (int drum = 0; drum < Ym2608::kRhythmDrums; ++drum)
      ASSERT_TRUE(chip.SetRhythmSound(drum, DrumWav(rng, 2000 + rng.Below(20000), 44100), &error))
          << error;
    std::vector<uint8_t> memory(Ym2608::kAdpcmMemoryBytes);
    for (uint8_t& b : memory) b = rng.Byte();
    ASSERT_TRUE(chip.LoadAdpcmMemory(0, memory));
    // Six-channel mode, as the script plays the second bank's FM channels too.
    chip.Write(0x29, 0x80);
    if (c.seed == 3) chip.SetAdpcmInterpolation(pcm::Interpolation::Nearest);
    const ScriptedRunResult run = HashScriptedRun(
        rng, c.frames, 8, [&] { SongLikeWrites(chip, rng, c.fmOnly); },
        [&](int16_t* stereo, size_t n) { chip.Render(stereo, n); },
        [&] { return chip.ReadExtendedStatus(); });
    // Silence would hash just as repeatably, so this makes sure that the fingerprint covers real
    // output.
    EXPECT_GT(run.sounding, c.frames) << "the script should keep most of the run sounding";
    // A mismatch prints the new hash in hexadecimal, in the form the table uses.
    EXPECT_EQ(run.hash, c.expected) << std::hex << "0x" << run.hash;
  }
}

}  // namespace
}  // namespace hibiki::chips
