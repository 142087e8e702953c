// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/MainLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ui/core/CommandNumbers.h"

namespace hibiki {
namespace {

// Fixed pixel arithmetic behind the main window: MainLayoutFor turns a client height into the
// element rectangles, and the other functions test a point against them, turn a mouse x into a
// value or a value into text, and place whole windows. No function changes anything kept between
// calls; the one stored object is the constant button table that FunctionButtons builds on first
// use and FunctionBarHit searches. The bar and strip functions expect x and y relative to their
// own element, so a caller subtracts its left and top first.
constexpr TRect At(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// Right and Bottom are exclusive, so a point on the border shared by two touching rectangles
// belongs to one of them only.
bool Inside(const TRect& r, int x, int y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

}  // namespace

// Only FileList, FileListScroll and FunctionBar depend on height; the other rectangles are the
// same for any value, even 0.
TMainLayout MainLayoutFor(int height) {
  TMainLayout l;
  l.TitleBar = At(2, 2, 636, 16);
  l.CompactStrip = At(0, 19, 640, kCompactStripHeight);
  l.Panel = At(2, 19, 636, 278);
  l.VolumeBar = At(299, 46, 64, 16);
  l.TempoBar = At(299, 80, 64, 16);
  const int labelTops[5] = {117, 132, 148, 164, 180};
  // The last label is one pixel lower in height than the others, and the rows between labels (128
  // to 131, for example) hit none.
  for (int i = 0; i < 5; ++i)
    l.SpectrumLabels[static_cast<size_t>(i)] = At(295, labelTops[i], 46, i < 4 ? 11 : 10);
  l.MuteDisplay = At(347, 196, 288, 97);
  l.TitleStrip = At(75, 298, 560, 18);
  l.SeekBar = At(2, 318, 636, 16);
  // Keeps the list at least 16 pixels high: at height 400 it ends at 358, where the function bar
  // starts, but below 394 the floor of 352 wins.
  const int listBottom = std::max(height - 42, 336 + 16);
  l.FileList = {2, 336, 609, listBottom};
  l.FileListScroll = {616, 336, 633, listBottom - 1};
  l.FunctionBar = At(2, height - 42, kMainWidth - 4, kFuncBarHeight);
  return l;
}

int SpectrumLabelAt(const TMainLayout& layout, int x, int y) {
  for (size_t i = 0; i < layout.SpectrumLabels.size(); ++i)
    if (Inside(layout.SpectrumLabels[i], x, y)) return static_cast<int>(i);
  return -1;
}

const std::array<TFuncButton, 11>& FunctionButtons() {
  static const std::array<TFuncButton, 11> buttons = [] {
    // Width and column (in characters) of the buttons F1 to F11.
    const int table[11][2] = {{5, 1},  {5, 8},  {5, 15}, {6, 22}, {5, 30}, {5, 37},
                              {5, 44}, {5, 51}, {5, 58}, {5, 65}, {6, 72}};
    std::array<TFuncButton, 11> b{};
    for (size_t i = 0; i < b.size(); ++i) {
      const int w = table[i][0], x = table[i][1];
      // The commands of F1 to F11 must be numbered consecutively from PressF1. A character is 8
      // pixels wide: F2 with width 5 at column 8 covers x 64 to 111, and F3 starts at 120.
      b[i] = {CommandNumber(Cmd::PressF1) + static_cast<int32_t>(i), w, x,
              At(8 * x, 4, 8 * w + 8, 16)};
    }
    return b;
  }();
  return buttons;
}

TFuncHitResult FunctionBarHit(int x, int y, int barHeight) {
  const auto& buttons = FunctionButtons();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (Inside(buttons[i].Rect, x, y)) return {TFuncHit::Button, static_cast<int>(i)};
  // The grip comes before the bottom edge because they overlap: in a bar 41 high the edge takes y
  // 38 to 41 at any x, and the grip reaches down to y 39.
  if (Inside(kFuncGripRect, x, y)) return {TFuncHit::Grip, -1};
  if (y >= barHeight - 3 && y <= barHeight) return {TFuncHit::BottomEdge, -1};
  if (Inside(kFuncLoopRect, x, y)) return {TFuncHit::Loop, -1};
  return {};
}

TRect CompactButtonRect(int index) { return At(4 + 23 * index, 4, 23, 18); }

int CompactButtonAt(int x, int y) {
  // Needed before the division, which truncates toward zero: x = 3 would otherwise give index 0.
  // The five buttons end at x 118; 119 gives index 5 and so -1.
  if (x < 4 || y < 4 || y >= 22) return -1;
  const int index = (x - 4) / 23;
  return index <= 4 ? index : -1;
}

// Negative times count as 0, and minutes wrap at 100 so that the text stays five characters wide.
// 61500 ms is the 123rd half-second, an odd one, and gives "01 01".
std::string CompactTimeText(int32_t playMs) {
  const int32_t ms = std::max(playMs, 0);
  const int32_t seconds = ms / 1000;
  const bool evenHalf = (ms / 500) % 2 == 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02d%c%02d", (seconds / 60) % 100, evenHalf ? ':' : ' ',
                seconds % 60);
  return text;
}

TTitleAction TitleBarPress(int x, int width, bool rightButton) {
  if (rightButton || x <= 17) return TTitleAction::Menu;
  // The boxes at the right end do nothing on the press; TitleBarRelease decides about them when
  // the button comes up.
  if (x >= width - 56) return TTitleAction::None;
  return TTitleAction::StartDrag;
}

// With a width of 640, x 603 to 620 toggles compact mode and anything from 621 on closes.
TTitleAction TitleBarRelease(int x, int width) {
  if (x <= width - 38) return TTitleAction::None;
  if (x <= width - 20) return TTitleAction::ToggleCompact;
  return TTitleAction::Close;
}

bool TitleBarDoubleClickToggles(int x, int width) { return x >= 18 && x <= width - 35; }

// The bar itself is 64 pixels wide, so values above 2048 need an x beyond its right end; x = 32
// gives 1024.
int32_t VolumeFromBar(int x) { return std::clamp(x, 0, 256) * 32; }

// One column stands for 32 steps, as in VolumeFromBar, so the bar is full from 2048 on.
int VolumeLitColumns(int32_t volume) { return std::clamp(volume / 32, 0, 64); }

int32_t TempoFromBar(int x) { return std::clamp(x - 32, -128, 128); }

std::string VolumeText(int32_t volume) {
  char text[32];
  std::snprintf(text, sizeof text, "%5d /%5d", volume, 1024);
  return text;
}

// The sign is written apart from the padded absolute value, so the digits keep their place: -5
// gives " -  5 /  128".
std::string TempoText(int32_t shift) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%3d /  %3d", shift < 0 ? " -" : (shift == 0 ? "  " : " +"),
                std::abs(shift), 128);
  return text;
}

int SeekBarPixel(int64_t position, int64_t length, int width, int last) {
  // Also guards the division below. With a width of 636, position 30000 of 120000 gives pixel 159.
  if (length <= 0) return last;
  return static_cast<int>(std::clamp<int64_t>(position * width / length, 0, width));
}

// The reverse of SeekBarPixel, multiplied in 64 bits to avoid overflow. x equal to width is still
// accepted and yields the full length.
std::optional<int32_t> SeekPositionFromBar(int x, int width, int64_t length) {
  if (x < 0 || x > width || width <= 0) return std::nullopt;
  return static_cast<int32_t>(static_cast<int64_t>(x) * length / width);
}

int MuteChannelAt(int x) {
  // Without this, -17 to -1 would divide to 0 and count as channel 0.
  if (x < 0) return -1;
  const int channel = x / 18;
  return channel <= 15 ? channel : -1;
}

// The size is cut first and the position then follows from the reduced size. A 640 wide window at
// left 1500 on a 1920 wide screen moves to 1280; the clamp to 0 comes last.
TRect FitToScreen(const TRect& rect, int screenWidth, int screenHeight) {
  int width = std::min(rect.Width(), screenWidth);
  const int usable = screenHeight - 24;
  int height = std::min(rect.Height(), usable);
  int left = rect.Left, top = rect.Top;
  if (left + width > screenWidth) left = screenWidth - width;
  left = std::max(left, 0);
  if (top + height > usable) top = usable - height;
  top = std::max(top, 0);
  return At(left, top, width, height);
}

TRect CentredRect(int width, int height, int screenWidth, int screenHeight) {
  return At((screenWidth - width) / 2, (screenHeight - height) / 2, width, height);
}

// Both distances must be within the limit, 15 included. The size is kept, and docked, when given,
// is written in either case.
TRect DockFloating(const TRect& floating, const TRect& main, bool dock, bool* docked) {
  const bool near = dock && std::abs(floating.Top - main.Bottom) <= kDockDistance &&
                    std::abs(floating.Left - main.Left) <= kDockDistance;
  if (docked != nullptr) *docked = near;
  if (!near) return floating;
  return At(main.Left, main.Bottom, floating.Width(), floating.Height());
}

int DockFloatingWidth(int width, int mainWidth, bool docked) {
  return docked && std::abs(width - mainWidth) <= kDockDistance ? mainWidth : width;
}

}  // namespace hibiki
