// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard view of the track area (282 x 272): the two text lines of tracks
// 0..7 and, per track, a ten-octave keyboard or a row of note markers on which
// the notes of the last 16 drawings light up and fade out.

#include <array>
#include <cstdint>

#include "gfx/Picture.h"
#include "records/Visual.h"
#include "vis/VisCanvas.h"
#include "vis/VisColourTables.h"
#include "vis/VisColours.h"
#include "vis/VisSettings.h"

namespace hibiki {

class TKeyboardView {
 public:
  static constexpr int kBandHeight = 34;
  static constexpr int kKeys = 120;
  static constexpr int kTextColumns = 42;

  struct TDrawContext {
    TPicture& area;
    const TPicture& background;  // the track area's background
    const TVisSettings& settings;
    const TVisColours& colours;
    const TVisColourTables& tables;
    IVisCanvas& canvas;
  };

  // One drawing of the shown snapshot: texts, then the changed keys or markers.
  void Draw(const TDrawContext& c, const TVisual& shown);
  // After the area got its background back: forget the pitch history and, with
  // real keys, draw every key of the eight bands unlit.
  void Reset(const TDrawContext& c);

  // The pitch history of a track, entry 0 newest.
  const std::array<int32_t, 16>& History(int track) const {
    return history_[static_cast<size_t>(track)];
  }

 private:
  void DrawPitch(const TDrawContext& c, int track, int32_t pitch, int step);
  void DrawKey(const TDrawContext& c, int track, int key, int step);
  void DrawMarker(const TDrawContext& c, int track, int32_t pitch, int step);

  std::array<std::array<int32_t, 16>, TVisual::kTracks> history_{};
};

}  // namespace hibiki
