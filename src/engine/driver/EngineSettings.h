// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings the render thread reads, as one snapshot.
//
// The rule: the settings records belong to the UI thread, which reads and writes
// them in place. The render thread never reads a record; it reads this snapshot,
// only while it holds the output lock. The snapshot is taken from the records by
// sdPublishSettings, which holds the output lock while it copies: every writer of
// one of these fields calls it after the change (the play request, the start of
// the output engine and a change of output device call it themselves).

#include <cstdint>

namespace hibiki {

struct TEngineSettings {
  int32_t srcMode = 0;          // SystemConfig.UseSRCMode
  int32_t playMode = 0;         // SystemConfig.PlayMode
  int32_t loopMax = 0;          // SystemConfig.LoopMax
  bool compactWindow = false;   // CompactWindow.Enabled
  bool alreadyRefresh = false;  // VisGlobal.AlreadyRefresh
  bool normalize = false;       // SystemConfig.LoudnessNormalize
};

// The snapshot of the current records (UI thread).
TEngineSettings EngineSettingsFromRecords();

}  // namespace hibiki
