// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/VisColourTables.h"

namespace hibiki {

// Fills the tables with colours worked out from the skin, so it must run again when the colours
// change; Built tells TVis::Draw that this has happened once.
void TVisColourTables::Build(const TVisColours& c) {
  Bar0.fill(c.Bar0);
  Bar1.fill(c.Bar1);
  for (int i = 0; i < 256; ++i)
    ScrollRamp[static_cast<size_t>(i)] = BlendColour(c.SpeBG, c.SpeScr, static_cast<uint8_t>(i));
  const uint32_t keys[4] = {c.KeyFlat, c.KeySharp, c.KeyFlat, c.KeySharp};
  const uint32_t lit[4] = {c.Key1to8, c.Key1to8, c.Key9to16, c.Key9to16};
  // Step 5 gets alpha 255 - 85 = 170.
  for (size_t r = 0; r < 4; ++r)
    for (int i = 0; i < 16; ++i)
      KeyRamp[r][static_cast<size_t>(i)] =
          BlendColour(keys[r], lit[r], static_cast<uint8_t>(255 - i * 255 / 15));
  Built = true;
}

}  // namespace hibiki
