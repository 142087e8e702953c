// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sonar view of the track area: the recent notes of tracks 0..7 as fading
// streaks and as arcs around the centre, with a sweep line turning once per 192
// sonar clock units. Redrawn whole on every drawing.

#include <array>
#include <cstdint>
#include <random>

#include "gfx/Picture.h"
#include "records/Visual.h"
#include "vis/VisSettings.h"

namespace hibiki {

class TSonarView {
 public:
  static constexpr int kTurn = 192;
  static constexpr uint32_t kSweepColour = 0x802020;

  // seed drives the colour morphing of the eight tracks.
  explicit TSonarView(uint32_t seed = std::random_device{}());

  void Draw(TPicture& area, const TVisual& shown, const TVisSettings& settings);

  bool TablesBuilt() const { return built_; }
  uint32_t TrackColour(int track) const { return trackColour_[static_cast<size_t>(track)]; }

 private:
  void BuildTables(const TVisSettings& settings);
  void DrawStreaks(TPicture& area, const TVisual& shown, bool antialias) const;
  void DrawArcs(TPicture& area, const TVisual& shown, bool antialias, int a) const;
  void DrawSweep(TPicture& area, int a) const;

  std::mt19937 random_;
  bool built_ = false;
  std::array<int, kTurn> sin_{};
  std::array<int, kTurn> cos_{};
  std::array<uint32_t, 8> trackColour_{};
  std::array<std::array<uint32_t, 256>, 8> ramp_{};
};

}  // namespace hibiki
