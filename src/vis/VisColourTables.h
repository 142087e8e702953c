// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour tables built from the skin colours: the lit and unlit meter steps, the
// Scroll mode's ramp, the four key ramps of the keyboard view and its fade table.

#include <array>
#include <cstdint>

#include "gfx/Picture.h"
#include "vis/VisColours.h"

namespace hibiki {

// The colour base blended with over at alpha (0x00BBGGRR).
constexpr uint32_t BlendColour(uint32_t base, uint32_t over, uint8_t alpha) {
  return RGBColour(BlendChannel(RedOf(base), RedOf(over), alpha),
                   BlendChannel(GreenOf(base), GreenOf(over), alpha),
                   BlendChannel(BlueOf(base), BlueOf(over), alpha));
}

struct TVisColourTables {
  std::array<uint32_t, 128> Bar0{};
  std::array<uint32_t, 128> Bar1{};
  std::array<uint32_t, 256> ScrollRamp{};
  // [0] white keys of tracks 0..7, [1] black keys 0..7, [2] white 8..15,
  // [3] black 8..15; step 0 the lit colour, step 15 the key colour.
  std::array<std::array<uint32_t, 16>, 4> KeyRamp{};
  bool Built = false;

  void Build(const TVisColours& colours);
  const std::array<uint32_t, 16>& KeyRampFor(int track, bool blackKey) const {
    return KeyRamp[static_cast<size_t>((track >= 8 ? 2 : 0) + (blackKey ? 1 : 0))];
  }
};

// Keyboard fade brightness per step: 255 - s * 160 / 15 for s = 0..14, 0 for 15.
constexpr uint8_t KeyboardFade(int step) {
  return step >= 15 ? 0 : static_cast<uint8_t>(255 - step * 160 / 15);
}

}  // namespace hibiki
