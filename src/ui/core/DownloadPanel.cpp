// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/DownloadPanel.h"

namespace hibiki {

// Keeps the panel's state during a transfer: Start shows it at 0 of 1, and Progress then changes
// the text, the position with its maximum, or both.
void TDownloadPanelState::Start(const std::string& caption) {
  Visible = true;
  Caption = caption;
  Status = "Standby...";
  Position = 0;
  Maximum = 1;
}

void TDownloadPanelState::Progress(bool setText, bool setPosition, int64_t position,
                                   int64_t maximum, const std::string& text) {
  if (setText) Status = text;
  if (setPosition) {
    Position = position;
    Maximum = maximum;
  }
}

}  // namespace hibiki
