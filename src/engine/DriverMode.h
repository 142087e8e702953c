#pragma once
// Driver modes: which outside driver library plays the current song.

#include <cstdint>

namespace hibiki {

using DriverMode = int32_t;

inline constexpr DriverMode dmUnknown = -1;
inline constexpr DriverMode dmKagura = 0;   // MDX through Kagura
inline constexpr DriverMode dmFMP = 1;      // PC-98 FMP through WinFMP
inline constexpr DriverMode dmPMD = 2;      // PC-98 PMD through PMDWin
inline constexpr DriverMode dmSPC = 3;      // SNES SPC through SNESAPU
inline constexpr DriverMode dmMXDRVg = 4;   // MDX through mxdrv

// Fixed rate at which a driver is asked for PCM; 0 for modes without a driver.
constexpr int32_t NativeRate(DriverMode mode) {
  switch (mode) {
    case dmKagura:
    case dmMXDRVg:
      return 62500;
    case dmFMP:
    case dmPMD:
      return 55467;
    case dmSPC:
      return 64000;
    default:
      return 0;
  }
}

constexpr bool IsDriverModeValid(DriverMode mode) { return mode >= 0 && mode <= 4; }

}  // namespace hibiki
