// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed tables shared by Yamaha's four-operator FM chips (OPM and OPN
// families): log-sine and exponent ROMs, the detune amounts and the envelope
// rate patterns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hibiki::chips::fm {

// Phase increments carry 12 fraction bits below the chip's 20-bit phase counter;
// the top 10 bits of the 32-bit phase address the sine.
constexpr int kPhaseFractionBits = 12;

// Log attenuations (1/256 of a factor 2) from here on give an output of 0.
constexpr int kSilentLog = 13 << 8;
// Largest attenuation the operators use (envelope and TL together capped at
// 1023, plus up to 1020 of LFO amplitude modulation), and the largest log
// attenuation that can then reach the exponent table (the log-sine peaks at 2137).
constexpr int kMaxAttenuation = 1023 + 1020;
constexpr int kMaxLog = 2137 + 4 * kMaxAttenuation;
// From this attenuation on an operator is silent at any phase (its log
// reaches kSilentLog): the render loops cap attenuations here, which keeps
// the signed output table small.
constexpr int kSilentAttenuation = kSilentLog / 4;
// Entries per sign in the signed output table: every log-sine plus a capped attenuation.
constexpr int kSignedSpan = 2137 + 4 * kSilentAttenuation + 1;

struct Tables {
  std::array<uint16_t, 256> logSin{};  // -log2(sin) of the first quarter wave, 1/256 units
  std::array<uint16_t, 256> exp{};     // (2^(x/256) - 1) · 1024
  // Derived for speed: the log-sine of a half wave (index 0..511), and the
  // 14-bit magnitude of every log attenuation the operators can produce.
  std::array<uint16_t, 512> halfWaveLog{};
  std::array<uint16_t, kMaxLog + 1> magnitude{};
  // The same folded for the render loops: wave[index] is the half-wave log of
  // a 10-bit phase index, plus kSignedSpan in the negative half; the output
  // at attenuation a (0..kSilentAttenuation) is signedOutput[wave[index] + 4a].
  std::array<uint16_t, 1024> wave{};
  std::array<int16_t, 2 * kSignedSpan> signedOutput{};
};

const Tables& GetTables();

// Fine detune (phase-counter units) by detune & 3 and the five-bit key code
// (octave · 4 + the top two bits of the note). Detune & 4 makes it negative.
constexpr std::array<std::array<uint8_t, 32>, 4> kDetune = {{
    {0},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2,
     2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
    {1, 1, 1, 1, 2, 2, 2, 2,  2,  3,  3,  3,  4,  4,  4,  5,
     5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
    {2, 2, 2, 2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,
     8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
}};

// Signed detune in phase-counter units for a three-bit detune field.
constexpr int32_t DetuneOf(uint8_t dt, int keyCode5) {
  const int32_t amount = kDetune[dt & 3][static_cast<std::size_t>(keyCode5 & 31)];
  return (dt & 4) ? -amount : amount;
}

// Envelope increment for an effective rate 0..63 at envelope clock `counter`.
// Each group of four rates doubles the speed of the one before: below 48 the
// rate steps by 0 or 1 every 2^(11 - rate/4) clocks, from 48 by 1 or 2 every
// clock times 2^(rate/4 - 12), and from 60 by 8 every clock.
inline int EgIncrement(int rate, uint32_t counter) {
  static constexpr uint8_t kSlow[4][8] = {{0, 1, 0, 1, 0, 1, 0, 1},
                                          {0, 1, 0, 1, 1, 1, 0, 1},
                                          {0, 1, 1, 1, 0, 1, 1, 1},
                                          {0, 1, 1, 1, 1, 1, 1, 1}};
  static constexpr uint8_t kFast[4][8] = {{1, 1, 1, 1, 1, 1, 1, 1},
                                          {1, 1, 1, 2, 1, 1, 1, 2},
                                          {1, 2, 1, 2, 1, 2, 1, 2},
                                          {1, 2, 2, 2, 1, 2, 2, 2}};
  if (rate < 2) return 0;
  if (rate < 48) {
    const int shift = 11 - (rate >> 2);
    if (counter & ((1u << shift) - 1)) return 0;
    return kSlow[rate & 3][(counter >> shift) & 7];
  }
  if (rate < 60) return kFast[rate & 3][counter & 7] << ((rate >> 2) - 12);
  return 8;
}

}  // namespace hibiki::chips::fm
