// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/driver/EngineSettings.h"

#include "util/Settings.h"

namespace hibiki {

// Copies the fields the renderer uses out of the global settings records; it takes no lock, so it
// belongs on the thread that owns them.
TEngineSettings EngineSettingsFromRecords() {
  TEngineSettings s;
  s.srcMode = MainINI.SystemConfig.UseSRCMode;
  s.playMode = MainINI.SystemConfig.PlayMode;
  s.loopMax = MainINI.SystemConfig.LoopMax;
  s.compactWindow = MainINI.CompactWindow.Enabled;
  s.alreadyRefresh = VisINI.VisGlobal.AlreadyRefresh;
  s.normalize = MainINI.SystemConfig.LoudnessNormalize;
  return s;
}

}  // namespace hibiki
