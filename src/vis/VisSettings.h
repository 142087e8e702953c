// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The visualiser's settings, copied from the settings records on the UI thread
// (TVis::ApplySettings); the render thread reads the visualiser's copy only.

#include <cstdint>

namespace hibiki {

enum class TVisualMode : int32_t { Keyboard = 0, Sonar = 7 };
enum class TSpeanaMode : int32_t { Wave = 0, Bar = 1, Scroll = 2, Line = 3 };

struct TVisSettings {
  bool EffectUse = true;
  bool GradEnabled = true;
  int32_t VisualMode = 0;
  int32_t SpeanaMode = 3;
  int32_t AnalyzeFrame = 30;  // snapshots per second
  int32_t LatencyMs = 200;    // the output latency (DSoundSafeTime)
  bool UseFadeout = true;
  bool Draw9to16trk = true;
  bool RealKeys = true;
  bool WaveAntialias = true;
  bool WaveZeroAjust = true;
  bool BarDoubleSide = true;
  bool LineAntialias = true;
  bool SonarAntialias = true;
  uint32_t SonarBaseColor = 12632319;
  int32_t SonarBaseColorMorph = 64;
};

// The settings as the records hold them now (UI thread).
TVisSettings VisSettingsFromRecords();

}  // namespace hibiki
