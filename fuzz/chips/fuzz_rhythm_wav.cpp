// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as one of the YM2608's rhythm sound files (2608_*.WAV): read as each
// drum, and when one is taken, the drums keyed on and a little rendered.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ym2608/Ym2608.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using hibiki::chips::Ym2608;
  static Ym2608 chip;
  chip.Reset();
  bool any = false;
  std::string error;
  for (int drum = 0; drum < Ym2608::kRhythmDrums; ++drum)
    any = chip.SetRhythmSound(drum, std::span<const uint8_t>(data, size), &error) || any;
  if (!any) return 0;
  chip.Write(0x11, 0x3F);                                       // total rhythm level
  for (uint16_t r = 0x18; r <= 0x1D; ++r) chip.Write(r, 0xDF);  // each drum: both sides, full level
  chip.Write(0x10, 0x3F);                                       // key on every drum
  static std::vector<int16_t> out(2 * 1024);
  for (int block = 0; block < 4; ++block) chip.Render(out.data(), 1024);
  return 0;
}
