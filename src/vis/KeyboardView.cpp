// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/KeyboardView.h"

#include <algorithm>

#include "util/Cp932Text.h"

namespace hibiki {

namespace {

// Draws the keyboard view by keeping the pitches of the last 16 drawings per track and repainting
// the keys or markers they touch. Draw shifts the newest pitch into the history and passes entries
// to DrawPitch with a step from 0, fully lit, to 15, the end of the fade; DrawPitch then picks
// DrawKey or DrawMarker. Draw does not clear the area, so an old note goes out by being painted
// again at step 15. Reset belongs after a repaint of the area, to bring picture and history back
// in step.
struct TKeyShape {
  int Offset;
  bool Black;
  bool LeftFree;
  bool RightFree;
};

// Offsets count pairs of pixels and skip 5, so white keys lie 4 pixels apart and an octave takes
// 28. The free flags mark the white key sides that no sharp overlaps.
constexpr std::array<TKeyShape, 12> kKeyShapes = {{
    {0, false, true, false},
    {1, true, false, false},
    {2, false, false, false},
    {3, true, false, false},
    {4, false, false, true},
    {6, false, true, false},
    {7, true, false, false},
    {8, false, false, false},
    {9, true, false, false},
    {10, false, false, false},
    {11, true, false, false},
    {12, false, false, true},
}};

uint32_t LitColour(const TVisColours& colours, int track) {
  return track < 8 ? colours.Key1to8 : colours.Key9to16;
}

}  // namespace

void TKeyboardView::Reset(const TDrawContext& c) {
  for (auto& h : history_) h.fill(0);
  if (!c.settings.RealKeys) return;
  // Eight bands are enough, because tracks 8..15 share the bands of 0..7.
  for (int t = 0; t < 8; ++t)
    for (int key = 0; key < kKeys; ++key) DrawKey(c, t, key, 15);
}

void TKeyboardView::Draw(const TDrawContext& c, const TVisual& shown) {
  // When disabled, the history stands still too.
  if (!c.settings.GradEnabled) return;
  for (int t = 0; t < 8; ++t) {
    const auto& channel = shown.Channels[static_cast<size_t>(t)];
    c.canvas.DrawTrackText(c.area, 72, kBandHeight * t, 2 * t,
                           CutCp932(channel.Line1, kTextColumns), c.colours.InfoText);
    c.canvas.DrawTrackText(c.area, 72, kBandHeight * t + 8, 2 * t + 1,
                           CutCp932(channel.Line2, kTextColumns), c.colours.InfoText);
  }

  const int tracks = c.settings.Draw9to16trk ? 16 : 8;
  for (int t = 0; t < tracks; ++t) {
    auto& h = history_[static_cast<size_t>(t)];
    // Copying from the back keeps the overlapping move intact; entry 15 drops out and entry 0
    // becomes free.
    std::copy_backward(h.begin(), h.end() - 1, h.end());
    h[0] = shown.Pitch[static_cast<size_t>(t)];
  }
  // Counting down paints tracks 0..7 after the tracks sharing their bands, so they win where notes
  // coincide.
  for (int t = tracks - 1; t >= 0; --t) {
    const auto& h = history_[static_cast<size_t>(t)];
    if (c.settings.UseFadeout) {
      // Oldest first, so a newer note on the same key is painted over the unlit one.
      if (h[15] > 0) DrawPitch(c, t, h[15], 15);
      for (int k = 14; k >= 0; --k) {
        const int32_t p = h[static_cast<size_t>(k)];
        if (p <= 0) continue;
        // Entries with the same marker column as the next older one are skipped, except entry 0.
        // With 640 (column 30) in entries 0..5 and zeros after them, steps 5 and 0 are drawn, 0
        // last.
        if (k == 0 || (p * 3) / 64 != (h[static_cast<size_t>(k + 1)] * 3) / 64)
          DrawPitch(c, t, p, k);
      }
    } else {
      // Puts out the previous pitch first; if it is still held, the next line lights it again.
      if (h[1] > 0) DrawPitch(c, t, h[1], 15);
      if (h[0] > 0) DrawPitch(c, t, h[0], 0);
    }
  }
}

void TKeyboardView::DrawPitch(const TDrawContext& c, int track, int32_t pitch, int step) {
  // Rounds to the nearest key at 64 pitch units per key: 640 gives 10 + 3 = 13, the second key of
  // the second octave.
  if (c.settings.RealKeys)
    DrawKey(c, track, (pitch + 32) / 64 + 3, step);
  else
    DrawMarker(c, track, pitch, step);
}

void TKeyboardView::DrawKey(const TDrawContext& c, int track, int key, int step) {
  if (key < 0 || key >= kKeys) return;
  const TKeyShape& shape = kKeyShapes[static_cast<size_t>(key % 12)];
  const int x = 28 * (key / 12) + 2 * shape.Offset + 2;
  if (x < 0 || x > c.area.Width() - 3) return;
  const int y0 = kBandHeight * (track % 8) + 18;

  const uint32_t keyColour = shape.Black ? c.colours.KeySharp : c.colours.KeyFlat;
  // Falls by 17 per step: 255 at step 0, 170 at step 5, 0 at step 15.
  const uint8_t litAlpha = static_cast<uint8_t>(255 - step * 255 / 15);
  const uint32_t rampColour = c.tables.KeyRampFor(track, shape.Black)[static_cast<size_t>(step)];
  const uint32_t lit = LitColour(c.colours, track);
  auto plot = [&](int px, int py) {
    if (c.colours.NoteAlpha == 255) {
      c.area.SetColour(px, py, rampColour);
      return;
    }
    // Starts from the background picture, not the area, so repainting a key does not pile up
    // blends.
    uint32_t colour = BlendColour(c.background.ColourAt(px, py), keyColour, c.colours.NoteAlpha);
    c.area.SetColour(px, py, BlendColour(colour, lit, litAlpha));
  };

  if (shape.Black) {
    for (int y = y0; y <= y0 + 6; ++y)
      for (int px = x; px <= x + 2; ++px) plot(px, y);
    return;
  }
  // The upper seven rows leave out the columns that neighbouring sharps cover.
  for (int y = y0; y <= y0 + 6; ++y) {
    plot(x + 1, y);
    if (shape.LeftFree) plot(x, y);
    if (shape.RightFree) plot(x + 2, y);
  }
  for (int y = y0 + 7; y <= y0 + 13; ++y)
    for (int px = x; px <= x + 2; ++px) plot(px, y);
}

void TKeyboardView::DrawMarker(const TDrawContext& c, int track, int32_t pitch, int step) {
  // The product is taken in 64 bits so that a large pitch cannot overflow.
  const int x = static_cast<int>((int64_t{pitch} * 3) / 64);
  if (x < 0 || x > c.area.Width() - 4) return;
  const int top = kBandHeight * (track % 8) + 17;
  const uint8_t b = KeyboardFade(step);
  const uint32_t lit = LitColour(c.colours, track);
  for (int y = top; y < top + 15; ++y) {
    for (int px = x; px < x + 3; ++px) {
      const uint32_t back = c.background.ColourAt(px, y);
      c.area.SetColour(px, y, b == 0 ? back : BlendColour(back, lit, b));
    }
  }
}

}  // namespace hibiki
