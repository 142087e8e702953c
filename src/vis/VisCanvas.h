// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the visualiser draws through: the main window's screen and background
// pictures, the bitmap-font and digit primitives and the copy to the window.
// The image set implements it; tests use a small stand-in.
//
// All calls come from the UI thread.

#include <cstdint>
#include <string_view>

#include "gfx/Picture.h"

namespace hibiki {

class IVisCanvas {
 public:
  virtual ~IVisCanvas() = default;

  // The 640 x 340 picture all live displays are patched onto.
  virtual TPicture& Screen() = 0;
  // The composed background the screen starts from (never drawn on).
  virtual const TPicture& Background() const = 0;
  // The track area's tinted background (283 x 272, from screen position 7, 24).
  virtual const TPicture& TrackBackground() const = 0;
  // Panpot glyphs: 16 x 16 cells side by side, each value an alpha.
  virtual const TGreyPicture& PanpotGlyphs() const = 0;

  // 5 x 8 small-font text onto the screen picture at (x, y), glyph pixels in the
  // colour, the others from the background; then copied to the window.
  virtual void DrawSmallText(int x, int y, std::string_view text, uint32_t colour) = 0;
  // Small-font text onto the track area picture area at (x, y) for text line
  // 0..15 (at most 50 characters), the other pixels from the track background;
  // only characters that differ from the line's last drawn text are redrawn.
  virtual void DrawTrackText(TPicture& area, int x, int y, int line, std::string_view text,
                             uint32_t colour) = 0;
  // Forgets the last drawn texts of the track lines, so the next drawing is whole.
  virtual void ForgetTrackText() = 0;

  // Digit displays of the status panel (play time, counter, tempo, loops).
  virtual void ShowTime(uint32_t milliseconds) = 0;
  virtual void ShowCounter(int64_t value) = 0;
  virtual void ShowTempo(int64_t value) = 0;
  virtual void ShowLoops(int64_t value) = 0;

  // Copies a rectangle of the screen picture to the window.
  virtual void CopyToWindow(const TRect& rect) = 0;
  // The main window redraws its whole background (skin or mode change).
  virtual void RedrawWindowBackground() = 0;
  // The main window refreshes its driver-mode labels.
  virtual void RefreshModeLabels() = 0;
};

}  // namespace hibiki
