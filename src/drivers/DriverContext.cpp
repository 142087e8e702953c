// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/DriverContext.h"

namespace hibiki {
namespace {
// Quiet scopes open on this thread.
thread_local int tQuietDepth = 0;
}  // namespace

TQuietMessages::TQuietMessages() { ++tQuietDepth; }
TQuietMessages::~TQuietMessages() { --tQuietDepth; }
bool TQuietMessages::Active() { return tQuietDepth > 0; }

const TSettingsView& GlobalSettingsView() {
  static const TSettingsView view{MainINI, KaguraINI, MXDRVgINI, FMPMDINI, SPCINI};
  return view;
}

}  // namespace hibiki
