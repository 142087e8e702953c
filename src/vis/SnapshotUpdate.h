// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts of a snapshot's update that need no drawing: carrying the previous
// snapshot over, the key-on level, the track meters' decay and the sonar's note
// history.

#include <cstdint>

#include "records/Visual.h"

namespace hibiki {

inline constexpr int kTrackMeterTop = 31;
inline constexpr int kTrackPeakHold = 10;
// The sonar clock turns once per 192 units; the SPC driver's clock counts ms.
inline constexpr int kSonarTurn = 192;

// The meter level of a key-on velocity 0..255.
constexpr int32_t KeyOnLevel(int velocity) {
  return velocity >= 128 ? 31 : velocity <= 0 ? 0 : velocity / 4;
}

// next := previous with its song fields; when idle the meters keep their peaks
// but lose their values, notes and waveform are cleared and key codes zeroed.
void CarryOverSnapshot(const TVisual& previous, TVisual& next, bool idle);
// One update of the track meters: values fall by 1, peaks hold 10 updates then fall.
void DecayTrackMeters(TVisual& visual);
// Advances the sonar clock from Position2 (SPC: ms converted) and the note history
// of tracks 0..7; a clock that went back (restart, seek back) only resets the clock.
void UpdateSonarHistory(TVisual& visual, int32_t driverMode);

}  // namespace hibiki
