// SPDX-License-Identifier: GPL-3.0-or-later
// The image set's text and digit displays.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "gfx/Images.h"
#include "gfx/ScreenLayout.h"
#include "util/Cp932Text.h"

namespace hibiki {
namespace {

TRect Union(const TRect& a, const TRect& b) {
  // An empty rectangle is skipped, not merged; otherwise a default one would stretch the result to
  // its own corner.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

// One glyph cell of a font sheet (glyph of character c at x = (c - first) * width)
// onto the picture at (x, y): set glyph pixels in the colour, the others copied
// from base at (x - baseX, y - baseY). Characters the sheet lacks are blank.
void DrawCell(TPicture& picture, int x, int y, uint8_t c, uint32_t colour, const TGreyPicture& font,
              int cellWidth, int cellHeight, int first, const TPicture& base, int baseX,
              int baseY) {
  const int gx = (static_cast<int>(c) - first) * cellWidth;
  const bool inSheet = c >= first && gx + cellWidth <= font.Width();
  for (int row = 0; row < cellHeight; ++row) {
    const int py = y + row;
    if (py < 0 || py >= picture.Height()) continue;
    for (int col = 0; col < cellWidth; ++col) {
      const int px = x + col;
      if (px < 0 || px >= picture.Width()) continue;
      const int bx = px - baseX, by = py - baseY;
      if (inSheet && row < font.Height() && font.At(gx + col, row) != 0) {
        picture.SetColour(px, py, colour);
      } else if (bx >= 0 && by >= 0 && bx < base.Width() && by < base.Height()) {
        const uint8_t* b = base.Pixel(bx, by);
        uint8_t* p = picture.Pixel(px, py);
        p[0] = b[0];
        p[1] = b[1];
        p[2] = b[2];
      }
    }
  }
}

// Returns the glyph's position on the digit sheet: 0..9, then 10 for the colon and 11 for the
// blank.
int DigitIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c == ':') return TImages::kDigitColon;
  return TImages::kDigitBlank;
}

// Walks a CP932 text: f(byte offset, byte count) per character.
template <class F>
void ForEachCharacter(std::string_view text, F&& f) {
  for (size_t i = 0; i < text.size();) {
    // A lead byte at the very end of the text has no partner and counts as one byte, so the walk
    // never reads past the end.
    const size_t n = !IsSingleByteChar(text[i]) && i + 1 < text.size() ? 2 : 1;
    if (!f(i, n)) return;
    i += n;
  }
}

using CellFallback = std::function<void(int x, std::string_view character)>;

// ANK text cell by cell: set(x, y) for every set glyph pixel; characters outside
// the font go to the fallback (when there is one) at their cell's x.
template <class Set>
void DrawAnkCells(const TGreyPicture& font, int width, int x, int y, std::string_view text,
                  Set&& set, const CellFallback& fallback) {
  // One cell is always kept free: width 100 and x 4 give 96 / 8 - 1 = 11 cells. Near the right
  // edge this drops to 0 or below and nothing is drawn.
  const int cells = (width - x) / TImages::kAnkWidth - 1;
  int cell = 0;
  ForEachCharacter(text, [&](size_t i, size_t n) {
    const int need = static_cast<int>(n);
    // A double-byte character that finds only one cell left ends the text; a narrower one after it
    // is not tried.
    if (cell + need > cells) return false;
    const uint8_t c = static_cast<uint8_t>(text[i]);
    const int cx = x + cell * TImages::kAnkWidth;
    if (n == 1 && c >= TImages::kAnkFirst && c <= TImages::kAnkLast) {
      const int gx = (c - TImages::kAnkFirst) * TImages::kAnkWidth;
      if (gx + TImages::kAnkWidth <= font.Width())
        for (int row = 0; row < std::min(TImages::kAnkHeight, font.Height()); ++row)
          for (int col = 0; col < TImages::kAnkWidth; ++col)
            if (font.At(gx + col, row) != 0) set(cx + col, y + row);
    } else if (fallback && (n == 2 || c >= 0x80)) {
      // Gets double-byte characters and single bytes from 0x80 up. Control characters below 32 go
      // neither here nor to the font and leave a blank cell.
      fallback(cx, text.substr(i, n));
    }
    // The cells are used up even when nothing was drawn, so the following characters keep their
    // columns.
    cell += need;
    return true;
  });
}

}  // namespace

void TImages::DrawAnkText(TPicture& picture, int x, int y, std::string_view text,
                          uint32_t colour) const {
  CellFallback fallback;
  if (fallback_)
    fallback = [&](int cx, std::string_view ch) { fallback_(picture, cx, y, ch, colour); };
  DrawAnkCells(
      ankFont_, picture.Width(), x, y, text,
      [&](int px, int py) {
        if (px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height())
          picture.SetColour(px, py, colour);
      },
      fallback);
}

void TImages::DrawAnkText(TGreyPicture& picture, int x, int y, std::string_view text,
                          uint8_t value) const {
  DrawAnkCells(
      ankFont_, picture.Width(), x, y, text,
      [&](int px, int py) {
        if (px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height())
          picture.Row(py)[px] = value;
      },
      CellFallback());
}

// Each byte takes a 5-pixel cell. Only the cells of this text are drawn, so a shorter text leaves
// the tail of a longer one standing unless the caller pads it with blanks.
void TImages::DrawSmallText(int x, int y, std::string_view text, uint32_t colour) {
  int cx = x;
  for (char ch : text) {
    DrawCell(screen_, cx, y, static_cast<uint8_t>(ch), colour, smallFont_, kSmallWidth,
             kSmallHeight, kSmallFirst, background_, 0, 0);
    cx += kSmallWidth;
  }
  CopyToWindow(ClipTo({x, y, cx, y + kSmallHeight}, screen_.Width(), screen_.Height()));
}

void TImages::DrawSmallText(TPicture& picture, int x, int y, std::string_view text,
                            uint32_t colour) const {
  const TPicture none;
  for (char ch : text) {
    DrawCell(picture, x, y, static_cast<uint8_t>(ch), colour, smallFont_, kSmallWidth, kSmallHeight,
             kSmallFirst, none, 0, 0);
    x += kSmallWidth;
  }
}

// Both overloads compare against the same last texts. A line drawn onto one target counts as drawn
// for the other, so changing targets needs ResetTrackText in between.
void TImages::DrawTrackText(int x, int y, int line, std::string_view text, uint32_t colour) {
  const TRect area = layout::kTrackArea;
  const TRect changed = DrawTrackLine(screen_, area.Left, area.Top, x, y, line, text, colour);
  if (!changed.Empty()) CopyToWindow(ClipTo(changed, screen_.Width(), screen_.Height()));
}

void TImages::DrawTrackText(TPicture& area, int x, int y, int line, std::string_view text,
                            uint32_t colour) {
  DrawTrackLine(area, 0, 0, x, y, line, text, colour);
}

// Only the characters are compared: a new colour or position alone redraws nothing until
// ResetTrackText is called.
TRect TImages::DrawTrackLine(TPicture& target, int offsetX, int offsetY, int x, int y, int line,
                             std::string_view text, uint32_t colour) {
  TRect changed;
  if (line < 0 || line >= kTrackLines) return changed;
  text = text.substr(0, kTrackLineChars);
  std::string& last = trackText_[static_cast<size_t>(line)];
  // Running to the longer of both texts wipes leftovers: after "ABC", the text "AB" draws a blank
  // over the "C".
  const size_t n = std::max(text.size(), last.size());
  for (size_t i = 0; i < n; ++i) {
    const char now = i < text.size() ? text[i] : ' ';
    // The zero byte stands for "nothing drawn yet" and differs from a blank, so blanks beyond the
    // last text are drawn as well and restore the background there.
    const char before = i < last.size() ? last[i] : '\0';
    if (now == before) continue;
    const int sx = offsetX + x + static_cast<int>(i) * kSmallWidth;
    const int sy = offsetY + y;
    // The background comes from the labelled track area, so text drawn over a label brings the
    // label back around its glyphs.
    DrawCell(target, sx, sy, static_cast<uint8_t>(now), colour, smallFont_, kSmallWidth,
             kSmallHeight, kSmallFirst, trackArea_, offsetX, offsetY);
    // One bounding box covers all changes: characters 0 and 9 alone give a box 50 pixels wide,
    // unchanged cells included.
    changed = Union(changed, {sx, sy, sx + kSmallWidth, sy + kSmallHeight});
  }
  last.assign(text);
  return changed;
}

// This forgets the old lengths too, so the next text does not wipe a longer one still on display;
// the caller has to restore that background.
void TImages::ResetTrackText() {
  for (std::string& t : trackText_) t.clear();
}

void TImages::DrawDigits(int x, int y, std::string_view text, uint32_t colour) {
  int cx = x;
  for (char ch : text) {
    // The sheet holds 13-pixel cells: "7" starts at 91, ":" at 130 and the blank at 143.
    const int gx = DigitIndex(ch) * kDigitWidth;
    for (int row = 0; row < kDigitHeight; ++row) {
      const int py = y + row;
      if (py < 0 || py >= screen_.Height()) continue;
      for (int col = 0; col < kDigitWidth; ++col) {
        const int px = cx + col;
        if (px < 0 || px >= screen_.Width()) continue;
        const uint8_t alpha =
            gx + col < digits_.Width() && row < digits_.Height() ? digits_.At(gx + col, row) : 0;
        uint8_t* p = screen_.Pixel(px, py);
        const uint8_t* b = background_.Pixel(px, py);
        // The background is put back first; blending straight onto the screen would let the
        // previous digit show through.
        p[0] = b[0];
        p[1] = b[1];
        p[2] = b[2];
        BlendPixel(p, colour, alpha);
      }
    }
    cx += kDigitWidth;
  }
  CopyToWindow(ClipTo({x, y, cx, y + kDigitHeight}, screen_.Width(), screen_.Height()));
}

void TImages::DrawTrackLabels(const std::vector<TTrackLabel>& rows, uint32_t textColour,
                              uint32_t digitColour) {
  trackArea_ = trackAreaClean_;
  const TPicture& clean = trackAreaClean_;
  for (size_t i = 0; i < rows.size() && i < 8; ++i) {
    const int top = 34 * static_cast<int>(i);
    auto text = [&](int x, int y, std::string_view line) {
      for (char ch : line) {
        DrawCell(trackArea_, x, y, static_cast<uint8_t>(ch), textColour, smallFont_, kSmallWidth,
                 kSmallHeight, kSmallFirst, clean, 0, 0);
        x += kSmallWidth;
      }
    };
    text(6, top + 1, rows[i].Family);
    text(0, top + 10, "Track.");
    char number[8];
    std::snprintf(number, sizeof number, "%02d", std::clamp(rows[i].Number, 0, 99));
    int cx = 30;
    for (const char* c = number; *c != 0; ++c, cx += kDigitWidth) {
      const int gx = DigitIndex(*c) * kDigitWidth;
      for (int row = 0; row < kDigitHeight && top + row < trackArea_.Height(); ++row) {
        for (int col = 0; col < kDigitWidth && cx + col < trackArea_.Width(); ++col) {
          const uint8_t alpha =
              gx + col < digits_.Width() && row < digits_.Height() ? digits_.At(gx + col, row) : 0;
          BlendPixel(trackArea_.Pixel(cx + col, top + row), digitColour, alpha);
        }
      }
    }
  }
  // The labels show at once; the visualiser's next frame draws over the same
  // background.
  const TRect area = layout::kTrackArea;
  for (int i = 0; i < 8; ++i) {
    const TRect label = ClipTo(TrackLabelRect(i), trackArea_.Width(), trackArea_.Height());
    if (label.Empty()) continue;
    screen_.CopyFrom(trackArea_, label, area.Left + label.Left, area.Top + label.Top);
    CopyToWindow(ClipTo({area.Left + label.Left, area.Top + label.Top, area.Left + label.Right,
                         area.Top + label.Bottom},
                        screen_.Width(), screen_.Height()));
  }
}

// For 3725600 this gives "62:05:600": 62 minutes, 5 seconds, and colons because 600 is above 499.
// At 100 minutes the minutes start again from 00.
std::string FormatPlayTime(int64_t milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  const int ms = static_cast<int>(milliseconds % 1000);
  const char sep = ms > 499 ? ':' : ' ';
  char text[16];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%03d", static_cast<int>(milliseconds / 60000 % 100),
                sep, static_cast<int>(milliseconds / 1000 % 60), sep, ms);
  return text;
}

std::string FormatCounter(int64_t value, int digits) {
  if (value < 0) value = 0;
  // The limit goes up to 10 to the 18th, which still fits 64 bits; one more digit would overflow.
  digits = std::clamp(digits, 1, 18);
  int64_t limit = 1;
  for (int i = 0; i < digits; ++i) limit *= 10;
  char text[24];
  // With four digits 42 becomes "0042" and 12345 becomes "2345".
  std::snprintf(text, sizeof text, "%0*lld", digits, static_cast<long long>(value % limit));
  return text;
}

void TImages::ShowTime(int64_t milliseconds) {
  const std::string now = FormatPlayTime(milliseconds);
  for (size_t i = 0; i < now.size(); ++i) {
    // Each position is compared by itself: going from "00 01 499" to "00:01:500" draws the two
    // separators and the last three digits, each with its own copy to the window.
    if (i < lastTime_.size() && lastTime_[i] == now[i]) continue;
    DrawDigits(layout::kTimeX + static_cast<int>(i) * kDigitWidth, layout::kTimeY,
               std::string_view(now).substr(i, 1), digitColour_);
  }
  lastTime_ = now;
}

void TImages::DrawCounter(int x, int y, int digits, int64_t value, std::optional<int64_t>& last) {
  const std::string text = FormatCounter(value, digits);
  // What is compared is the value as shown, not as given: with four digits 0 and 10000 both read
  // "0000", so going from one to the other draws nothing.
  const int64_t shown = std::stoll(text);
  if (last == shown) return;
  last = shown;
  DrawDigits(x, y, text, digitColour_);
}

void TImages::ShowCounter(int64_t value) {
  DrawCounter(layout::kCounterX, layout::kCounterY, 7, value, lastCounter_);
}
void TImages::ShowTempo(int64_t value) {
  DrawCounter(layout::kTempoX, layout::kTempoY, 4, value, lastTempo_);
}
// Two places, so 100 loops show as "00".
void TImages::ShowLoops(int64_t value) {
  DrawCounter(layout::kLoopsX, layout::kLoopsY, 2, value, lastLoops_);
}

}  // namespace hibiki
