// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The download panel of the main window: what it shows while the online
// service transfers a file. The transfer object reports through
// ITransferProgress (begin, progress, end); the window keeps a
// TDownloadPanelState and draws it over the information panel while visible.

#include <cstdint>
#include <string>

#include "net/TransferProgress.h"

namespace hibiki {

struct TDownloadPanelState {
  bool Visible = false;
  std::string Caption;
  std::string Status;
  int64_t Position = 0;
  int64_t Maximum = 1;

  void Start(const std::string& caption);
  void Progress(bool setText, bool setPosition, int64_t position, int64_t maximum,
                const std::string& text);
  void End() { Visible = false; }
};

}  // namespace hibiki
