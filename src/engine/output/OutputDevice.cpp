// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/output/OutputDevice.h"

#include "util/UiHost.h"

namespace hibiki {

// Carries a device's loss to the UI thread, guarded by a weak token that expires on Disarm or a
// new Arm.
void TDeviceLossReporter::Arm(IOutputEngine& engine) {
  engine_ = &engine;
  token_ = std::make_shared<int>(0);
}

std::function<void()> TDeviceLossReporter::Handler() const {
  IOutputEngine* engine = engine_;
  return [engine, token = std::weak_ptr<int>(token_)] {
    if (engine == nullptr || token.expired()) return;
    if (IUiHost* host = engine->UiHost())
      host->RunOnUiThread([engine, token] {
        // Tested again, as the token may expire while the call waits.
        if (!token.expired()) engine->DeviceLost();
      });
  };
}

}  // namespace hibiki
