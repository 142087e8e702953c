// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed tables of the OPM on top of the shared FM ones: key code to phase
// step, DT2 and LFO speeds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fm/FmTables.h"

namespace hibiki::chips::opm {

using fm::kPhaseFractionBits;
// Pitch is handled in 1/64 semitones: 64 × (12 × octave + semitone) + key fraction.
constexpr int kUnitsPerOctave = 12 * 64;

// Phase step (with fraction bits) in octave 7 of every pitch unit of an octave.
struct PitchTable {
  std::array<uint32_t, kUnitsPerOctave> octave7Step{};
};

const PitchTable& GetPitchTable();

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

// Phase step (with fraction bits) of a pitch in 1/64 semitones, before detune and multiplier.
inline uint64_t PitchStep(int32_t pitch) {
  if (pitch < 0) pitch = 0;
  const int octave = pitch / kUnitsPerOctave;
  const uint64_t step =
      GetPitchTable().octave7Step[static_cast<std::size_t>(pitch % kUnitsPerOctave)];
  return octave <= 7 ? step >> (7 - octave) : step << (octave - 7);
}

// Per-sample LFO phase step (32-bit phase = one LFO period) for register 0x18.
uint32_t LfoStep(uint8_t lfrq);

}  // namespace hibiki::chips::opm
