// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/MeterViews.h"

#include <algorithm>

namespace hibiki {

namespace {

// Draws the track level meters and the panpot glyphs. TTrackMeterView remembers the level and peak
// drawn for each track, so Draw fills just the steps between the old and new level and then moves
// the peak mark. That works while the remembered values match the picture, which is why Restart
// has to follow a repaint of the area from elsewhere. DrawPanelGlyphs keeps no state and rebuilds
// each glyph cell from the background.
constexpr int kMeterWidth = 16;
constexpr int kGlyph = 16;

void FillStep(TPicture& area, int track, int step, const std::array<uint32_t, 128>& colours) {
  // Step 0 lies at row 62 and step 31 at row 0; the rows between steps stay untouched. The colour
  // table is indexed by row.
  const int y = 62 - 2 * step;
  const int x = kTrackColumnPitch * track;
  for (int i = 0; i < kMeterWidth; ++i) area.SetColour(x + i, y, colours[static_cast<size_t>(y)]);
}

}  // namespace

void TTrackMeterView::Restart(int level, int peak) {
  drawnLevel_.fill(level);
  drawnPeak_.fill(peak);
}

void TTrackMeterView::Draw(TPicture& area, const TVisual& visual, const TVisColourTables& tables) {
  for (int t = 0; t < TVisual::kTracks; ++t) {
    const auto i = static_cast<size_t>(t);
    const int p = drawnLevel_[i];
    const int v = std::clamp(visual.TrackMeter[i].Value, 0, 31);
    if (v > p) {
      for (int j = p; j <= v; ++j) FillStep(area, t, j, tables.Bar0);
    } else if (v < p) {
      // Steps 0..v stay lit: the new top step is not put out.
      for (int j = v + 1; j <= p; ++j) FillStep(area, t, j, tables.Bar1);
    }
    drawnLevel_[i] = v;

    const int oldPeak = drawnPeak_[i];
    // An old peak mark is put out only above the new level. At level 10, a mark at 20 goes dark
    // while one at 8 stays lit as part of the bar.
    FillStep(area, t, oldPeak, oldPeak > v ? tables.Bar1 : tables.Bar0);
    const int peak = std::clamp(visual.TrackMeter[i].Peak, 0, 31);
    // Drawn after the old mark, so a peak that has not moved is lit again.
    FillStep(area, t, peak, tables.Bar0);
    drawnPeak_[i] = peak;
  }
}

void DrawPanelGlyphs(TPicture& area, const TPicture& background, const TVisual& visual,
                     const TGreyPicture& glyphs, const std::function<bool(int)>& muted,
                     uint32_t colour) {
  const int columns = glyphs.Width() / kGlyph;
  for (int t = 0; t < TVisual::kTracks; ++t) {
    int column = visual.Channels[static_cast<size_t>(t)].Panpot;
    // A muted track, or a panpot the glyph strip does not have, shows column 0.
    if (muted(t) || column < 0 || column >= columns) column = 0;
    const int x0 = kTrackColumnPitch * t;
    for (int y = 0; y < kGlyph; ++y) {
      for (int x = 0; x < kGlyph; ++x) {
        uint8_t* to = area.Pixel(x0 + x, y);
        const uint8_t* from = background.Pixel(x0 + x, y);
        // Restoring the background first keeps the glyph blends of successive calls from adding
        // up.
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        if (columns > 0 && y < glyphs.Height())
          BlendPixel(to, colour, glyphs.At(column * kGlyph + x, y));
      }
    }
  }
}

}  // namespace hibiki
