// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The visualiser: shows what is playing in step with what is heard.
//
// The renderer produces audio ahead of time, so for every rendered sub-block it
// hands the visualiser a snapshot request (Update, on the render thread with the
// output lock held); the snapshot is stamped with the time at which that audio
// will be heard and kept in a ring of AnalyzeFrame x 8 + 1 snapshots. The UI
// thread's redraw timer picks the snapshot nearest to now minus the latency
// (Select) and draws it (Draw): status digits, spectrum, meters, parameter
// panel and the keyboard or sonar view.
//
// Threads: Update, FeedSpectrum, KeyOn and KeyOff run on the render thread (KeyOn
// and KeyOff only from inside Update, through the adapters). Everything else runs
// on the UI thread. The visualiser's lock guards the ring positions and stamps;
// the render thread writes only the slot being written, which Select never
// chooses, and Select copies the chosen slot into the UI thread's own shown
// snapshot. Lock order: output lock, then the visualiser's.
//
// Wiring in the program (UI thread, after sdCreateSndEff):
//   TDriverLayerVisSource source;
//   TVis vis(images, source, sdSndEff());
//   vis.ApplySettings(VisSettingsFromRecords(), coloursFromSkin);
//   vis.Init(VisINI.VisGlobal.AnalyzeFrame);
//   sdSetVisualSink(&vis);          // before the first rendered block
// and at shut-down sdSetVisualSink(nullptr) once the output has stopped, before
// sdFreeSndEff: the spectrum engine must outlive every Update.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "gfx/Picture.h"
#include "records/Visual.h"
#include "records/VisualSink.h"
#include "vis/KeyboardView.h"
#include "vis/MeterViews.h"
#include "vis/SonarView.h"
#include "vis/SpectrumView.h"
#include "vis/VisCanvas.h"
#include "vis/VisColourTables.h"
#include "vis/VisColours.h"
#include "vis/VisSettings.h"
#include "vis/VisSource.h"

namespace hibiki {

class TSndEff;

class TVis final : public IVisualSink {
 public:
  // sndEff may be null (no spectrum analysis); sonarSeed drives the sonar's
  // colour morphing.
  TVis(IVisCanvas& canvas, IVisSource& source, TSndEff* sndEff,
       uint32_t sonarSeed = std::random_device{}());
  ~TVis() override;

  // UI thread. Takes effect at the next Reset (and at once for the render thread).
  void ApplySettings(const TVisSettings& settings, const TVisColours& colours);
  // A ring of fps x 8 + 1 empty snapshots (takes the output lock), then Reset.
  void Init(int fps);
  // Rebuilds the colour tables, asks the next Draw to start afresh and redraws the
  // four areas' backgrounds.
  void Reset();
  void FreeBuffers();

  // Render thread.
  void Update(uint32_t timeMs, int32_t driverMode, bool idle, bool suppressed, int fftThinning,
              const int16_t* block, size_t capacity, size_t firstFrame, size_t frameCount) override;
  void FeedSpectrum(const int16_t* block, size_t capacity, size_t firstFrame,
                    size_t frameCount) override;
  void KeyOn(int channel, int velocity) override;
  void KeyOff(int channel) override;

  // UI thread: picks the snapshot nearest to timeMs; true when it changed.
  bool Select(uint32_t timeMs);
  // Status digits always; everything else unless suppress.
  void Draw(bool suppress);
  // UI thread: part of the track area's background changed (its labels); the
  // view's copy takes it, and the next published frame shows it.
  void TrackBackgroundChanged(const TRect& part);

  uint32_t ShownPlayTime() const { return shown_.PlayTime; }
  uint32_t ShownPosition() const { return shown_.Position; }
  uint32_t ShownLength() const { return shown_.Length; }
  const TVisual& Shown() const { return shown_; }

  size_t RingSize() const { return ring_.size(); }
  // Tests and the window: the area pictures.
  const TPicture& TrackArea() const { return trackArea_; }
  const TPicture& SpectrumArea() const { return spectrumArea_; }
  const TPicture& MeterArea() const { return meterArea_; }
  const TPicture& PanelArea() const { return panelArea_; }
  const TKeyboardView& Keyboard() const { return keyboard_; }
  // The settings the UI thread draws with (the last ApplySettings).
  const TVisSettings& Settings() const { return settings_; }

 private:
  struct TRenderSettings {
    bool effectUse = true;
    int32_t visualMode = 0;
    int32_t speanaMode = 3;
    bool waveZeroAdjust = true;
  };

  void ResetAreas();
  void DrawStatus();
  void DrawResetRequest();
  void DrawSpectrum();
  void DrawPanel();
  void DrawMeters();
  void DrawTrackView();
  void Publish(TPicture& area, const TRect& where);
  TKeyboardView::TDrawContext KeyboardContext();

  IVisCanvas& canvas_;
  IVisSource& source_;
  TSndEff* sndEff_;

  // Guards the ring's positions and stamps and the render thread's settings.
  mutable std::mutex lock_;
  std::vector<TVisual> ring_;
  std::vector<uint32_t> stamps_;
  size_t writePos_ = 0;
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  size_t readPos_ = kNoSlot;
  TRenderSettings renderSettings_;
  TVisual* written_ = nullptr;  // render thread only

  // UI thread.
  TVisual shown_;
  TVisSettings settings_;
  TVisColours colours_;
  TVisColourTables tables_;
  bool resetRequest_ = false;
  int status_ = 0;
  TPicture trackArea_{282, 272};
  TPicture spectrumArea_{TSpectrumView::kWidth, TSpectrumView::kHeight};
  TPicture meterArea_{288, 64};
  TPicture panelArea_{288, 32};
  TPicture spectrumBackground_;
  TPicture meterBackground_;
  TPicture panelBackground_;
  TTrackMeterView meters_;
  TSpectrumView spectrum_;
  TKeyboardView keyboard_;
  TSonarView sonar_;
};

}  // namespace hibiki
