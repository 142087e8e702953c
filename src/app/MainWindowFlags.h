// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the playback engine sees it: the hold-off flags and the
// redraws of the play state and the output settings.

#include "engine/output/PlayerWindow.h"

namespace hibiki::app {

class TMain;

class TMainWindowFlags final : public TPlayerWindowFlags {
 public:
  explicit TMainWindowFlags(TMain& main) : main_(main) {}
  void RefreshPlayState() override;
  void OutputSettingsChanged(int kind, int rate) override;

 private:
  TMain& main_;
};

}  // namespace hibiki::app
