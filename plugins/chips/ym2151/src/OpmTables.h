// Fixed tables of the OPM: log-sine and exponent ROMs, key code to phase
// step, detune, envelope rate patterns and LFO speeds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hibiki::chips::opm {

// Phase increments carry 12 fraction bits below the chip's 20-bit phase counter.
constexpr int kPhaseFractionBits = 12;
// Pitch is handled in 1/64 semitones: 64 × (12 × octave + semitone) + key fraction.
constexpr int kUnitsPerOctave = 12 * 64;

// Log attenuations (1/256 of a factor 2) from here on give an output of 0.
constexpr int kSilentLog = 13 << 8;
// Largest attenuation the operators use (envelope and TL together capped at
// 1023, plus up to 1020 of LFO amplitude modulation), and the largest log
// attenuation that can then reach the exponent table (the log-sine peaks at 2137).
constexpr int kMaxAttenuation = 1023 + 1020;
constexpr int kMaxLog = 2137 + 4 * kMaxAttenuation;

struct Tables {
  std::array<uint16_t, 256> logSin{};     // -log2(sin) of the first quarter wave, 1/256 units
  std::array<uint16_t, 256> exp{};        // (2^(x/256) - 1) · 1024
  std::array<uint32_t, kUnitsPerOctave> octave7Step{};  // phase step in octave 7, with fraction bits
  // Derived for speed: the log-sine of a half wave (index 0..511), and the
  // 14-bit magnitude of every log attenuation the operators can produce.
  std::array<uint16_t, 512> halfWaveLog{};
  std::array<uint16_t, kMaxLog + 1> magnitude{};
};

const Tables& GetTables();

// Five-bit key code used by key scaling and DT1: octave · 4 + note / 4.
constexpr int KeyCode5(uint8_t kc) { return (kc >> 2) & 31; }

// Semitone of a key-code note nibble (0..15, with codes 3, 7, 11, 15 repeating the next note).
constexpr int NoteSemitone(int note) { return note - (note >> 2); }

// Pitch in 1/64 semitones of a key code and key fraction (upper six bits of register 0x30).
constexpr int32_t PitchOf(uint8_t kc, uint8_t kf) {
  return (((kc >> 4) & 7) * 12 + NoteSemitone(kc & 15)) * 64 + (kf >> 2);
}

// DT2 coarse detune in 1/64 semitones.
constexpr std::array<int32_t, 4> kDt2Pitch = {0, 384, 500, 608};

// DT1 fine detune (phase-counter units) by DT1 & 3 and the five-bit key code.
constexpr std::array<std::array<uint8_t, 32>, 4> kDt1 = {{
    {0},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
    {2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
}};

// Phase step (with fraction bits) of a pitch in 1/64 semitones, before detune and multiplier.
inline uint64_t PitchStep(int32_t pitch) {
  if (pitch < 0) pitch = 0;
  const int octave = pitch / kUnitsPerOctave;
  const uint64_t step = GetTables().octave7Step[static_cast<std::size_t>(pitch % kUnitsPerOctave)];
  return octave <= 7 ? step >> (7 - octave) : step << (octave - 7);
}

// Envelope increment for an effective rate 0..63 at envelope clock `counter`.
// Each group of four rates doubles the speed of the one before: below 48 the
// rate steps by 0 or 1 every 2^(11 - rate/4) clocks, from 48 by 1 or 2 every
// clock times 2^(rate/4 - 12), and from 60 by 8 every clock.
inline int EgIncrement(int rate, uint32_t counter) {
  static constexpr uint8_t kSlow[4][8] = {
      {0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 1, 0, 1}, {0, 1, 1, 1, 0, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1}};
  static constexpr uint8_t kFast[4][8] = {
      {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 2, 1, 1, 1, 2}, {1, 2, 1, 2, 1, 2, 1, 2}, {1, 2, 2, 2, 1, 2, 2, 2}};
  if (rate < 2) return 0;
  if (rate < 48) {
    const int shift = 11 - (rate >> 2);
    if (counter & ((1u << shift) - 1)) return 0;
    return kSlow[rate & 3][(counter >> shift) & 7];
  }
  if (rate < 60) return kFast[rate & 3][counter & 7] << ((rate >> 2) - 12);
  return 8;
}

// Per-sample LFO phase step (32-bit phase = one LFO period) for register 0x18.
uint32_t LfoStep(uint8_t lfrq);

}  // namespace hibiki::chips::opm
