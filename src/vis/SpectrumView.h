// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spectrum area (288 x 64): the waveform, bars, a scrolling spectrogram or
// lines through the band values and peaks. Bars are drawn incrementally: only
// the segments whose state changed since the last drawing.

#include <array>

#include "gfx/Picture.h"
#include "records/Visual.h"
#include "vis/VisColourTables.h"
#include "vis/VisColours.h"
#include "vis/VisSettings.h"

namespace hibiki {

class TSpectrumView {
 public:
  static constexpr int kWidth = 288;
  static constexpr int kHeight = 64;

  // The area shows its background again; bars count as drawn at values and peaks
  // (the same for every band).
  void Restart(int drawnValue, int drawnPeak);
  // Draws the snapshot into area, whose background picture is background.
  void Draw(TPicture& area, const TPicture& background, const TVisual& visual,
            const TVisSettings& settings, const TVisColours& colours,
            const TVisColourTables& tables);

 private:
  void DrawWave(TPicture& area, const TPicture& background, const TVisual& visual,
                const TVisSettings& settings, const TVisColours& colours);
  void DrawBars(TPicture& area, const TVisual& visual, const TVisSettings& settings,
                const TVisColourTables& tables);
  void DrawScroll(TPicture& area, const TVisual& visual, const TVisColourTables& tables);
  void DrawLines(TPicture& area, const TVisual& visual, const TVisSettings& settings,
                 const TVisColours& colours);

  std::array<int, TVisual::kBands> drawnValue_{};
  std::array<int, TVisual::kBands> drawnPeak_{};
};

}  // namespace hibiki
