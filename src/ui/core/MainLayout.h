// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's geometry and the arithmetic of its mouse work: the element
// rectangles, the function bar's buttons and areas, the compact strip, the
// title bar's boxes, the volume, tempo and seek bars, the mute columns, the
// spectrum labels, fitting a rectangle to the screen and docking the floating
// file window. Client coordinates of a window 640 pixels wide.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "gfx/Images.h"
#include "gfx/Picture.h"

namespace hibiki {

inline constexpr int kMainWidth = 640;
inline constexpr int kMinFullHeight = 400;

// Element rectangles of the full window (height: the window's client height).
struct TMainLayout {
  TRect TitleBar, CompactStrip, VolumeBar, TempoBar, MuteDisplay, TitleStrip, SeekBar, FileList,
      FileListScroll, FunctionBar, Panel;
  std::array<TRect, 5> SpectrumLabels;
};
TMainLayout MainLayoutFor(int height);
inline constexpr std::array<const char*, 5> kSpectrumLabelTexts = {"Wave", "Bar", "Scroll", "Line",
                                                                   "VisSet"};
// Index of the spectrum label under a point; -1 when none.
int SpectrumLabelAt(const TMainLayout& layout, int x, int y);

// ---- Function bar (coordinates inside the bar) ----
struct TFuncButton {
  int32_t Command;
  int W, X;
  TRect Rect;  // left 8x, top 4, width 8w + 8, height 16
};
const std::array<TFuncButton, 11>& FunctionButtons();
inline constexpr TRect kFuncMessageRect{8, 22, 616, 38};
inline constexpr TRect kFuncLoopRect{512, 22, 616, 38};
inline constexpr TRect kFuncGripRect{624, 24, 640, 40};
inline constexpr int kFuncBarHeight = 41;
enum class TFuncHit { None, Button, Loop, Grip, BottomEdge };
struct TFuncHitResult {
  TFuncHit Kind = TFuncHit::None;
  int Button = -1;
};
// barHeight: the bar's height (the bottom edge lies within 3 pixels of it).
TFuncHitResult FunctionBarHit(int x, int y, int barHeight);

// ---- Compact strip (coordinates inside the strip) ----
inline constexpr TRect kCompactTitleRect{128, 3, 576, 21};
inline constexpr TRect kCompactTimeRect{590, 5, 630, 21};
inline constexpr int kCompactStripHeight = 24;
TRect CompactButtonRect(int index);
// The button index under x ((x - 4) div 23 when 0..4), else -1.
int CompactButtonAt(int x, int y);
// "mm:ss" with a blinking colon (the other separator in odd half-seconds).
std::string CompactTimeText(int32_t playMs);

// ---- Title bar (x inside the window, width the window's width) ----
enum class TTitleAction { None, Menu, StartDrag, ToggleCompact, Close };
TTitleAction TitleBarPress(int x, int width, bool rightButton);
TTitleAction TitleBarRelease(int x, int width);
bool TitleBarDoubleClickToggles(int x, int width);

// ---- Bars (x inside the bar) ----
// Volume 0..8192 from a press or drag at x (x clamped to 0..256, times 32).
int32_t VolumeFromBar(int x);
// Lit columns of the 64-column volume bar.
int VolumeLitColumns(int32_t volume);
// Tempo shift from a press or drag at x: x - 32 within -128..128.
int32_t TempoFromBar(int x);
// Which tempo columns are lit: TempoColumnLit of the image set.
// "%5d /%5d" and the tempo text " -"/"  "/" +" + "%3d /  %3d".
std::string VolumeText(int32_t volume);
std::string TempoText(int32_t shift);

// The seek bar's position: p = position * width / length; a length of 0 keeps last.
int SeekBarPixel(int64_t position, int64_t length, int width, int last);
// The position a release at x asks for; nullopt outside the bar.
std::optional<int32_t> SeekPositionFromBar(int x, int width, int64_t length);

// The mute display's channel under x (x div 18, 0..15), -1 outside.
int MuteChannelAt(int x);

// ---- Screen fitting and the floating window ----
// Fits a rectangle (left, top, width, height) to the screen: the usable height
// is the screen height - 24.
TRect FitToScreen(const TRect& rect, int screenWidth, int screenHeight);
// The default rectangle: the size centred on the screen.
TRect CentredRect(int width, int height, int screenWidth, int screenHeight);
inline constexpr int kDockDistance = 15;
// Where a dragged floating window goes: snapped to (main left, main bottom) when
// docking is on and its top-left lies within 15 pixels of that corner.
TRect DockFloating(const TRect& floating, const TRect& main, bool dock, bool* docked = nullptr);
// A width within 15 pixels of the main width snaps to it while docked.
int DockFloatingWidth(int width, int mainWidth, bool docked);

}  // namespace hibiki
