// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Driver modes: which outside driver library plays the current song. The rows of
// the driver table (DriverTable.h) say everything else about each mode.

#include <cstdint>

namespace hibiki {

using DriverMode = int32_t;

inline constexpr DriverMode dmUnknown = -1;
inline constexpr DriverMode dmKagura = 0;  // MDX through Kagura
inline constexpr DriverMode dmFMP = 1;     // PC-98 FMP through WinFMP
inline constexpr DriverMode dmPMD = 2;     // PC-98 PMD through PMDWin
inline constexpr DriverMode dmSPC = 3;     // SNES SPC through SNESAPU
inline constexpr DriverMode dmMXDRVg = 4;  // MDX through mxdrv

// Room in the driver layer's adapter array: modes 0 .. kMaxDriverModes - 1.
inline constexpr DriverMode kMaxDriverModes = 8;

}  // namespace hibiki
