// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the composed pictures sit in the main window (client pixels; the screen
// picture covers the window from its top-left corner).

#include "gfx/Picture.h"

namespace hibiki::layout {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 340;

inline constexpr TRect kTitleBar{2, 2, 638, 18};
inline constexpr TRect kVolumeBar{299, 46, 363, 62};
inline constexpr TRect kTempoBar{299, 80, 363, 96};
inline constexpr TRect kSeekBar{2, 318, 638, 334};
inline constexpr TRect kTitleStrip{75, 298, 635, 316};
inline constexpr TRect kMuteDisplay{347, 196, 635, 293};

// Display areas of the visualiser.
inline constexpr TRect kTrackArea{7, 24, 290, 296};  // 283 x 272
inline constexpr TRect kSpectrum{347, 116, 635, 180};
inline constexpr TRect kSpectrumFrame{345, 114, 637, 182};
inline constexpr TRect kVelocity{347, 196, 635, 260};
inline constexpr TRect kParameter{347, 260, 635, 292};

// Numeric displays: the top-left corner of their first digit.
inline constexpr int kTimeX = 435, kTimeY = 46;
inline constexpr int kCounterX = 435, kCounterY = 70;
inline constexpr int kTempoX = 581, kTempoY = 70;
inline constexpr int kLoopsX = 607, kLoopsY = 46;

// The download panel shown over the screen during transfers, and its parts.
inline constexpr TRect kNetPanel{120, 138, 520, 202};  // 400 x 64
inline constexpr int kNetCaptionX = 8, kNetCaptionY = 6;
inline constexpr int kNetBarX = 8, kNetBarY = 24;
inline constexpr int kNetStatusX = 8, kNetStatusY = 44;

}  // namespace hibiki::layout
