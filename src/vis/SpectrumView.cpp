// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/SpectrumView.h"

#include <algorithm>

#include "vis/SegmentLine.h"

namespace hibiki {

namespace {

// Draws the spectrum in the mode that settings.SpeanaMode selects; a value outside the four modes
// draws nothing. Wave and Line restore the background and redraw their curves in full, while
// Scroll shifts the existing picture and appends the newest bands. Bar repaints just the segments
// that changed, so drawnValue_ and drawnPeak_ have to describe what the area shows. Restart sets
// both and belongs after a repaint of the area by other means, such as another mode.
constexpr int kSegments = 32;

// Louder means a smaller number: 255 gives segment 0 at the top, 200 gives 6 and 0 gives 31.
int TopSegment(int value) { return (255 - std::clamp(value, 0, 255)) / 8; }

void FillSegment(TPicture& area, int x, int width, int segment, uint32_t colour) {
  const int y = 2 * segment;
  for (int i = 0; i < width; ++i) area.SetColour(x + i, y, colour);
}

}  // namespace

void TSpectrumView::Restart(int drawnValue, int drawnPeak) {
  drawnValue_.fill(drawnValue);
  drawnPeak_.fill(drawnPeak);
}

void TSpectrumView::Draw(TPicture& area, const TPicture& background, const TVisual& visual,
                         const TVisSettings& settings, const TVisColours& colours,
                         const TVisColourTables& tables) {
  switch (static_cast<TSpeanaMode>(settings.SpeanaMode)) {
    case TSpeanaMode::Wave:
      area.CopyFrom(background, background.Bounds(), 0, 0);
      DrawWave(area, background, visual, settings, colours);
      break;
    case TSpeanaMode::Bar: DrawBars(area, visual, settings, tables); break;
    case TSpeanaMode::Scroll: DrawScroll(area, visual, tables); break;
    case TSpeanaMode::Line:
      area.CopyFrom(background, background.Bounds(), 0, 0);
      DrawLines(area, visual, settings, colours);
      break;
  }
}

void TSpectrumView::DrawWave(TPicture& area, const TPicture& background, const TVisual& visual,
                             const TVisSettings& settings, const TVisColours& colours) {
  for (int j = 1; j < TVisual::kWaveColumns; ++j) {
    const int a = visual.Wave[static_cast<size_t>(j - 1)];
    const int b = visual.Wave[static_cast<size_t>(j)];
    if (a == 64 || b == 64) continue;  // the sub-block ended: no data
    // Sample 0 lies on row 31 and positive samples go up. Antialiasing blends over the clean
    // background rather than the neighbouring segment.
    DrawSegment(area, j - 1, 31 - a, j, 31 - b, colours.SpeScr, settings.WaveAntialias, background);
  }
}

void TSpectrumView::DrawBars(TPicture& area, const TVisual& visual, const TVisSettings& settings,
                             const TVisColourTables& tables) {
  const bool doubleSide = settings.BarDoubleSide;
  // Double-sided mode shows 57 consecutive bands, the last bar at columns 280..283. Otherwise 32
  // bars show the even bands 0..62, the last at columns 279..286.
  const int bars = doubleSide ? 57 : 32;
  const int pitch = doubleSide ? 5 : 9;
  const int width = doubleSide ? 4 : 8;
  const int bandStep = doubleSide ? 1 : 2;
  for (int i = 0; i < bars; ++i) {
    const auto k = static_cast<size_t>(i * bandStep);
    const int x = i * pitch;
    const int a = TopSegment(drawnValue_[k]);
    const int b = TopSegment(visual.Band[k].Value);
    if (b < a) {
      for (int s = b; s <= a; ++s)
        FillSegment(area, x, width, s, tables.Bar0[static_cast<size_t>(2 * s)]);
    } else if (b > a) {
      // Segments b..31 stay lit: the new top segment is not put out.
      for (int s = a; s < b; ++s)
        FillSegment(area, x, width, s, tables.Bar1[static_cast<size_t>(2 * s)]);
    }
    // Stored unclamped; TopSegment clamps it when it is read back.
    drawnValue_[k] = visual.Band[k].Value;

    const int oldPeak = TopSegment(drawnPeak_[k]);
    // The old peak mark stays lit if it lies within the new bar. With the bar's top at segment 6,
    // a mark at 10 stays and one at 3 is put out.
    const auto& oldColours = oldPeak >= b ? tables.Bar0 : tables.Bar1;
    FillSegment(area, x, width, oldPeak, oldColours[static_cast<size_t>(2 * oldPeak)]);
    const int peak = TopSegment(visual.Band[k].Peak);
    // Comes last so that an unmoved peak, just put out above, is lit again.
    FillSegment(area, x, width, peak, tables.Bar0[static_cast<size_t>(2 * peak)]);
    drawnPeak_[k] = visual.Band[k].Peak;
  }
  static_assert(kSegments * 2 <= kHeight);
}

void TSpectrumView::DrawScroll(TPicture& area, const TVisual& visual,
                               const TVisColourTables& tables) {
  const int w = area.Width();
  for (int y = 0; y < area.Height(); ++y) {
    uint8_t* row = area.Row(y);
    // Moves the row two pixels left at three bytes per pixel. A forward copy is right for this
    // overlap, as the target lies before the source.
    std::copy(row + 2 * 3, row + w * 3, row);
  }
  for (int k = 0; k < TVisual::kBands; ++k) {
    const uint32_t c = tables.ScrollRamp[static_cast<size_t>(
        std::clamp(visual.Band[static_cast<size_t>(k)].Value, 0, 255))];
    // The two freed columns take the new values, with band 0 on row 63 and higher bands above it.
    area.SetColour(w - 2, 63 - k, c);
    area.SetColour(w - 1, 63 - k, c);
  }
}

void TSpectrumView::DrawLines(TPicture& area, const TVisual& visual, const TVisSettings& settings,
                              const TVisColours& colours) {
  auto polyline = [&](auto valueOf, uint32_t colour) {
    int px = 0;
    int py = (255 - std::clamp(valueOf(0), 0, 255)) / 4;
    for (int k = 1; k < TVisual::kBands; ++k) {
      // Bands lie 4.5 pixels apart on average: k = 1, 2, 3 give x = 4, 9, 13.
      const int x = 4 * k + k / 2;
      // Averaging with the previous band smooths the curve; just the first point uses a band on
      // its own.
      const int mean = (std::clamp(valueOf(k - 1), 0, 255) + std::clamp(valueOf(k), 0, 255)) / 2;
      const int y = (255 - mean) / 4;
      // The area serves as its own base, so the edges of the second curve blend over the first.
      DrawSegment(area, px, py, x, y, colour, settings.LineAntialias, area);
      px = x;
      py = y;
    }
  };
  // Values go first, so the peak curve lies on top where they cross.
  polyline([&](int k) { return visual.Band[static_cast<size_t>(k)].Value; }, colours.Line1);
  polyline([&](int k) { return visual.Band[static_cast<size_t>(k)].Peak; }, colours.Line0);
}

}  // namespace hibiki
