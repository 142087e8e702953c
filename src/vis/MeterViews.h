// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The track level meters (288 x 64, drawn incrementally) and the glyphs of the
// track parameter panel (288 x 32).

#include <array>
#include <functional>

#include "gfx/Picture.h"
#include "records/Visual.h"
#include "vis/VisColourTables.h"

namespace hibiki {

class TTrackMeterView {
 public:
  // The meters count as drawn at level and peak (every track).
  void Restart(int level, int peak);
  // Redraws the steps that changed since the last drawing.
  void Draw(TPicture& area, const TVisual& visual, const TVisColourTables& tables);

 private:
  std::array<int, TVisual::kTracks> drawnLevel_{};
  std::array<int, TVisual::kTracks> drawnPeak_{};
};

// The panpot glyph of each track (column 0 when muted) blended in the colour over
// the panel's background. Voice and key code are drawn by the caller as text at
// y 16 and 24 of each track's column (x = 18 t).
void DrawPanelGlyphs(TPicture& area, const TPicture& background, const TVisual& visual,
                     const TGreyPicture& glyphs, const std::function<bool(int)>& muted,
                     uint32_t colour);

inline constexpr int kTrackColumnPitch = 18;

}  // namespace hibiki
