// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpmTables.h"

#include <cmath>
#include <numbers>

namespace hibiki::chips::opm {
namespace {

// The reference pitch: key code 0x4A (octave 4, note A), fraction 0, sounds at
// 440 Hz with a 3.579545 MHz clock. The phase step per sample (clock / 64) is
// independent of the clock: 440 · 64 · 2^20 / 3579545 at pitch 56 semitones.
constexpr double kReferenceClock = 3579545.0;
constexpr double kReferenceHz = 440.0;
constexpr int kReferenceSemitone = 4 * 12 + 8;

PitchTable Build() {
  PitchTable t;
  const double scale = std::exp2(20 + kPhaseFractionBits) * 64.0 / kReferenceClock;
  for (int u = 0; u < kUnitsPerOctave; ++u) {
    const double semis = 7 * 12 + u / 64.0 - kReferenceSemitone;
    const double hz = kReferenceHz * std::exp2(semis / 12.0);
    t.octave7Step[static_cast<size_t>(u)] = static_cast<uint32_t>(std::llround(hz * scale));
  }
  return t;
}

}  // namespace

const PitchTable& GetPitchTable() {
  static const PitchTable tables = Build();
  return tables;
}

uint32_t LfoStep(uint8_t lfrq) {
  // About 0.008 Hz at 0x00 up to 32.6 Hz at 0xFF with a 3.579545 MHz clock,
  // evenly spaced on a logarithmic scale. The step per output sample does not
  // depend on the clock because both scale together.
  const double hz = 0.008 * std::pow(32.6 / 0.008, lfrq / 255.0);
  const double perSample = hz * 64.0 / kReferenceClock;
  return static_cast<uint32_t>(std::llround(perSample * 4294967296.0));
}

}  // namespace hibiki::chips::opm
