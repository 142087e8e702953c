// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/VisSettings.h"

#include <algorithm>

#include "util/Settings.h"

namespace hibiki {

// Gathers the visualiser's values from the VisINI and MainINI records into one independent copy,
// so later changes to the records need a new call.
TVisSettings VisSettingsFromRecords() {
  const TVisINI& v = VisINI;
  TVisSettings s;
  s.EffectUse = v.VisGlobal.EffectUse;
  s.GradEnabled = v.VisGlobal.GradEnabled;
  s.VisualMode = v.VisGlobal.VisualMode;
  s.SpeanaMode = v.VisGlobal.SpeanaMode;
  // 0 becomes 1 and 5000 becomes 1000.
  s.AnalyzeFrame = std::clamp(v.VisGlobal.AnalyzeFrame, 1, 1000);
  s.LatencyMs = MainINI.SystemConfig.DSoundSafeTime;
  s.UseFadeout = v.VisKeyboard.UseFadeout;
  s.Draw9to16trk = v.VisKeyboard.Draw9to16trk;
  s.RealKeys = v.VisKeyboard.RealKeys;
  s.WaveAntialias = v.VisSpeana.WaveAntialias;
  s.WaveZeroAjust = v.VisSpeana.WaveZeroAjust;
  s.BarDoubleSide = v.VisSpeana.BarDoubleSide;
  s.LineAntialias = v.VisSpeana.LineAntialias;
  s.SonarAntialias = v.VisSonar.Antialias;
  // Keeps the 24 colour bits: 0xFF102030 becomes 0x00102030.
  s.SonarBaseColor = static_cast<uint32_t>(v.VisSonar.BaseColor) & 0x00FFFFFFu;
  s.SonarBaseColorMorph = std::clamp(v.VisSonar.BaseColorMorph, 0, 255);
  return s;
}

}  // namespace hibiki
