// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display snapshot of one moment: song and track state, meters, spectrum.
// The driver adapters fill the song and track fields; the visualiser the rest.

#include <array>
#include <cstdint>
#include <string>

namespace hibiki {

struct TVisualMeter {
  int32_t Value = 0;
  int32_t Peak = 0;
  int32_t Hold = 0;
  int32_t Fall = 0;
};

struct TVisualChannel {
  std::string Line1;  // two text lines shown for the track (tracks 0..7 only)
  std::string Line2;
  int32_t Panpot = 0;   // index of the panpot glyph
  int32_t Voice = 0;    // shown as a number
  int32_t KeyCode = 0;  // shown as a number
};

struct TVisualNote {
  int32_t Pitch = 0;
  int32_t Length = 0;
  int32_t Age = 0;
};

struct TVisual {
  static constexpr int kTracks = 16;
  static constexpr int kBands = 64;
  static constexpr int kNoteHistory = 8;
  static constexpr int kWaveColumns = 287;

  uint32_t PlayTime = 0;   // ms
  uint32_t Position = 0;   // driver clocks played
  uint32_t Length = 0;     // song length in the unit of Position
  uint32_t Position2 = 0;  // a second position value of the driver
  uint8_t Tempo = 0;
  int32_t LoopCount = 0;
  std::array<TVisualMeter, kTracks> TrackMeter{};
  std::array<TVisualMeter, kBands> Band{};
  std::array<int32_t, kTracks> Pitch{};  // 1/64 semitone steps, 0 = none
  uint32_t SonarClock = 0;
  std::array<std::array<TVisualNote, kNoteHistory>, kTracks> NoteHistory{};
  std::array<int16_t, kWaveColumns> Wave{};
  std::array<TVisualChannel, kTracks> Channels{};
};

}  // namespace hibiki
