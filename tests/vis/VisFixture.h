// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A visualiser over the test canvas and a scripted source: each frame runs one
// update (the script fills the snapshot as an adapter would), selects the
// snapshot before it and draws it.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "TestCanvas.h"
#include "engine/spectrum/SndEff.h"
#include "vis/Vis.h"

namespace hibiki::test {

class TScriptSource final : public IVisSource {
 public:
  void GetSongInfo(TVisual& v) override {
    ++songCalls;
    if (song) song(v);
  }
  void GetTrackInfo(TVisual& v) override {
    ++trackCalls;
    if (track) track(v);
  }
  bool IsMuted(int t) override { return mutes[static_cast<size_t>(t)]; }
  bool DisplayDisabled() override { return displayDisabled; }

  std::function<void(TVisual&)> song, track;
  std::array<bool, 16> mutes{};
  bool displayDisabled = false;
  int songCalls = 0, trackCalls = 0;
};

class VisFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kFrameMs = 33;

  // withSpectrum: a real spectrum engine analyses the frames' PCM.
  void Start(bool withSpectrum = false) {
    vis = std::make_unique<TVis>(canvas, source, withSpectrum ? &sndEff : nullptr, 7);
    vis->ApplySettings(settings, colours);
    vis->Init(settings.AnalyzeFrame);
    vis->Draw(false);  // the drawing that answers the reset
  }

  // One update with the script, then the previous snapshot is selected and drawn.
  void Frame(const std::function<void(TVisual&)>& script = nullptr, bool idle = false) {
    source.track = script;
    vis->Update(now, 0, idle, false, 1, pcm.data(), pcm.size(), 0, pcm.size() / 2);
    source.track = nullptr;
    vis->Select(now);
    vis->Draw(false);
    now += kFrameMs;
  }

  TTestCanvas canvas;
  TScriptSource source;
  TSndEff sndEff;
  TVisSettings settings;
  TVisColours colours;
  std::unique_ptr<TVis> vis;
  std::vector<int16_t> pcm = std::vector<int16_t>(2 * 1600, 0);
  uint32_t now = 1000;
};

}  // namespace hibiki::test
