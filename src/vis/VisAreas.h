// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The visualiser's four areas on the main window's screen picture.

#include "gfx/Picture.h"

namespace hibiki {

inline constexpr TRect kTrackArea{7, 24, 7 + 282, 24 + 272};  // keyboard or sonar
inline constexpr TRect kSpectrumArea{347, 116, 347 + 288, 116 + 64};
inline constexpr TRect kMeterArea{347, 196, 347 + 288, 196 + 64};
inline constexpr TRect kPanelArea{347, 260, 347 + 288, 260 + 32};

}  // namespace hibiki
