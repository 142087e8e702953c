// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/SnapshotUpdate.h"

#include <algorithm>

#include "drivers/DriverTable.h"

namespace hibiki {

namespace {
// Note lengths and ages stop growing here (far beyond anything the sonar shows).
constexpr int64_t kSonarCountLimit = int64_t{1} << 30;

// Moves a snapshot's data on from one update to the next. CarryOverSnapshot starts the new
// snapshot from the previous one, DecayTrackMeters lowers its meters, and UpdateSonarHistory turns
// the song position into elapsed sonar units that age the notes. SaturatingAdd sums in 64 bits and
// caps the result, so note counts cannot overflow.
int32_t SaturatingAdd(int32_t value, uint32_t d) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{value} + d, kSonarCountLimit));
}
}  // namespace

void CarryOverSnapshot(const TVisual& previous, TVisual& next, bool idle) {
  if (!idle) {
    next = previous;
    return;
  }
  next.PlayTime = previous.PlayTime;
  next.Position = previous.Position;
  next.Length = previous.Length;
  next.Position2 = previous.Position2;
  next.Tempo = previous.Tempo;
  next.LoopCount = previous.LoopCount;
  // Peak and Hold survive, so DecayTrackMeters can still let the peaks sink while idle.
  for (size_t t = 0; t < next.TrackMeter.size(); ++t) {
    next.TrackMeter[t] = previous.TrackMeter[t];
    next.TrackMeter[t].Value = 0;
  }
  for (size_t b = 0; b < next.Band.size(); ++b) {
    next.Band[b] = previous.Band[b];
    next.Band[b].Value = 0;
  }
  next.Pitch.fill(0);
  next.Channels = previous.Channels;
  for (auto& channel : next.Channels) channel.KeyCode = 0;
  next.SonarClock = 0;
  next.NoteHistory = {};
  next.Wave.fill(0);
}

void DecayTrackMeters(TVisual& visual) {
  for (TVisualMeter& m : visual.TrackMeter) {
    if (m.Value > 0) --m.Value;
    // Compared after the value has dropped: value 20 and peak 5 become 19 and 19 with Hold 10. The
    // next ten updates use up Hold, and the eleventh lowers the peak to 18.
    if (m.Peak < m.Value) {
      m.Peak = m.Value;
      m.Hold = kTrackPeakHold;
    } else if (m.Hold > 0) {
      --m.Hold;
    } else if (m.Peak > 0) {
      --m.Peak;
    }
  }
}

void UpdateSonarHistory(TVisual& visual, int32_t driverMode) {
  uint32_t c = visual.Position2;
  const TDriverRow* row = FindDriverRow(driverMode);
  // Milliseconds become 192 units per second, so 500 gives 96; the product needs 64 bits. Without
  // a driver row the position is used as it is.
  if (row != nullptr && row->positionInMs)
    c = static_cast<uint32_t>(uint64_t{c} * kSonarTurn / 1000);
  // The unsigned difference below would wrap to a huge step if the clock went back.
  if (c < visual.SonarClock) {
    visual.SonarClock = c;
    return;
  }
  const uint32_t d = c - visual.SonarClock;
  visual.SonarClock = c;
  for (size_t t = 0; t < 8; ++t) {
    auto& history = visual.NoteHistory[t];
    // Entry 0 is the current note and grows in length; the older ones grow in age.
    history[0].Length = SaturatingAdd(history[0].Length, d);
    for (size_t i = 1; i < history.size(); ++i) history[i].Age = SaturatingAdd(history[i].Age, d);
    const int32_t pitch = visual.Pitch[t];
    // Pitches within the same 64-unit step continue the note: 640 and 700 both give 10. A change
    // to 0 pushes a silent entry, which makes the ended note start ageing.
    if ((pitch == 0 && history[0].Pitch == 0) || pitch / 64 == history[0].Pitch / 64) continue;
    std::copy_backward(history.begin(), history.end() - 1, history.end());
    history[0] = {pitch, 0, 0};
  }
}

}  // namespace hibiki
