// SPDX-License-Identifier: GPL-3.0-or-later
// The visualiser's cost per frame: the render thread's update (with the 2048-point
// FFT) and the UI thread's drawing in each spectrum mode and view. At 30 frames a
// second the sum times 30 is the display's share of one core.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/spectrum/SndEff.h"
#include "vis/Vis.h"

namespace {

using namespace hibiki;

// Drives the visualiser with an in-memory canvas and a scripted song source, so neither a window
// nor a sound driver takes part. The canvas hands out real pictures to draw into but ignores text,
// counters and window copies, which leaves their cost out of the figures. The source moves its
// notes on each time it is asked for track data, and Noise supplies one block of samples that is
// reused for every update. One benchmark times Update alone; the other follows each Update with
// Select and Draw, so its figure includes both sides.
class TBenchCanvas final : public IVisCanvas {
 public:
  TPicture& Screen() override { return screen_; }
  const TPicture& Background() const override { return background_; }
  const TPicture& TrackBackground() const override { return track_; }
  const TGreyPicture& PanpotGlyphs() const override { return panpot_; }
  void DrawSmallText(int, int, std::string_view, uint32_t) override {}
  void DrawTrackText(TPicture&, int, int, int, std::string_view, uint32_t) override {}
  void ForgetTrackText() override {}
  void ShowTime(uint32_t) override {}
  void ShowCounter(int64_t) override {}
  void ShowTempo(int64_t) override {}
  void ShowLoops(int64_t) override {}
  void CopyToWindow(const TRect&) override {}
  void RedrawWindowBackground() override {}
  void RefreshModeLabels() override {}

 private:
  TPicture screen_{640, 340, 0x303030}, background_{640, 340, 0x303030}, track_{283, 272, 0x101010};
  TGreyPicture panpot_{64, 16, 100};
};

// Sixteen tracks playing notes that change every few frames.
class TBusySource final : public IVisSource {
 public:
  void GetSongInfo(TVisual& v) override {
    // The same step of 33 that the benchmarks add to the time they pass to Update.
    v.PlayTime += 33;
    v.Position2 += 6;
  }
  void GetTrackInfo(TVisual& v) override {
    ++frame_;
    for (int t = 0; t < 16; ++t) {
      // Track t changes its note every 2 + t % 5 calls, so the tracks do not all change together.
      // The note runs from 30 to 89 and is scaled by 64: in call 12, track 1 gets 12 / 3 + 7 = 11,
      // so 64 * 41 = 2624.
      v.Pitch[static_cast<size_t>(t)] = 64 * (30 + (frame_ / (2 + t % 5) + 7 * t) % 60);
      // Falls from 31 to 12, then jumps back to 31 every twentieth call, alike on all tracks.
      v.TrackMeter[static_cast<size_t>(t)].Value = 31 - frame_ % 20;
      v.Channels[static_cast<size_t>(t)].Line1 = "@12 v15 o4 l8 cdefgab";
    }
  }
  bool IsMuted(int) override { return false; }
  bool DisplayDisabled() override { return false; }

 private:
  int frame_ = 0;
};

std::vector<int16_t> Noise(size_t frames) {
  // The fixed seed gives the same samples in every run, so timings compare like with like.
  std::mt19937 random(1);
  std::vector<int16_t> pcm(2 * frames);
  // Values range from -10000 to 9999, well within 16 bits.
  for (auto& s : pcm) s = static_cast<int16_t>(static_cast<int>(random() % 20000) - 10000);
  return pcm;
}

void BM_VisUpdate(benchmark::State& state) {
  TBenchCanvas canvas;
  TBusySource source;
  TSndEff eff;
  TVis vis(canvas, source, &eff, 1);
  TVisSettings settings;
  vis.ApplySettings(settings, TVisColours{});
  vis.Init(30);
  const auto pcm = Noise(1600);
  uint32_t t = 1;
  // The buffer holds 3200 values, two for each of the 1600 frames.
  for (auto _ : state) vis.Update(t += 33, 0, false, false, 1, pcm.data(), pcm.size(), 0, 1600);
}
BENCHMARK(BM_VisUpdate);

// state.range(0): spectrum mode 0..3; range(1): view 0 keyboard, 7 sonar.
void BM_VisFrame(benchmark::State& state) {
  TBenchCanvas canvas;
  TBusySource source;
  TSndEff eff;
  TVis vis(canvas, source, &eff, 1);
  TVisSettings settings;
  settings.SpeanaMode = static_cast<int32_t>(state.range(0));
  settings.VisualMode = static_cast<int32_t>(state.range(1));
  settings.LatencyMs = 200;
  vis.ApplySettings(settings, TVisColours{});
  vis.Init(30);
  const auto pcm = Noise(1600);
  uint32_t t = 1;
  for (auto _ : state) {
    vis.Update(t += 33, 0, false, false, 1, pcm.data(), pcm.size(), 0, 1600);
    // t has already moved on, so this selects the time of the previous update: in the second pass
    // Update gets 67 and Select gets 34.
    vis.Select(t - 33);
    vis.Draw(false);
  }
}
BENCHMARK(BM_VisFrame)->ArgsProduct({{0, 1, 2, 3}, {0, 7}});

}  // namespace
