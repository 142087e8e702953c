// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours the default skin's pictures are drawn in: a deep night-blue panel
// with periwinkle lines, made for the skin's default colours.

#include "Shapes.h"

namespace hibiki::art::palette {

inline const uint32_t kInk = Rgb(4, 5, 12);
inline const uint32_t kDeep = Rgb(10, 12, 28);
inline const uint32_t kPanelTop = Rgb(18, 21, 46);
inline const uint32_t kPanelBottom = Rgb(6, 7, 17);
inline const uint32_t kLine = Rgb(36, 42, 92);
inline const uint32_t kLineLight = Rgb(64, 72, 150);
inline const uint32_t kAccent = Rgb(128, 128, 208);
inline const uint32_t kBright = Rgb(192, 192, 255);
inline const uint32_t kWhite = Rgb(236, 236, 255);

}  // namespace hibiki::art::palette
