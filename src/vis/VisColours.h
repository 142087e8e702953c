// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin colours the visualiser draws with (0x00BBGGRR), filled by the caller
// from the loaded skin.

#include <cstdint>

namespace hibiki {

struct TVisColours {
  uint32_t Bar0 = 0x00FFC080;      // [Vis] lit meter and bar steps
  uint32_t Bar1 = 0x00402010;      // [Vis] unlit steps
  uint32_t SpeScr = 0x00FFE0C0;    // [Vis] waveform and scroll colour
  uint32_t SpeBG = 0x00000000;     // [Win] spectrum background (scroll ramp start)
  uint32_t Line0 = 0x004080FF;     // [Vis] peaks line
  uint32_t Line1 = 0x00FFC080;     // [Vis] values line
  uint32_t ParaText = 0x00FFFFFF;  // [Vis] parameter panel
  uint32_t InfoText = 0x00FFFFFF;  // [VisKey] track text
  uint32_t KeyFlat = 0x00E0E0E0;   // [VisKey] white keys
  uint32_t KeySharp = 0x00202020;  // [VisKey] black keys
  uint32_t Key1to8 = 0x000080FF;   // [VisKey] lit colour of tracks 0..7
  uint32_t Key9to16 = 0x00FF8000;  // [VisKey] lit colour of tracks 8..15
  uint8_t NoteAlpha = 255;         // [VisKey] key colour over the background
};

}  // namespace hibiki
