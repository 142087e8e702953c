// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/NullDevice.h"

#include <algorithm>

#include "util/UiHost.h"

namespace hibiki {

TNullDevice::TNullDevice(IOutputEngine& engine) : engine_(engine) {}

TNullDevice::~TNullDevice() { Stop(); }

bool TNullDevice::Open(const TOutputFormat& format) {
  Stop();
  format_ = format;
  return true;
}

// One block per tick: as much sound as time passes (a latency that is no
// multiple of 100 ms would otherwise play the song too fast or too slow).
bool TNullDevice::Start() {
  const auto interval = static_cast<uint32_t>(std::max(format_.blockMs, 1));
  if (!timer_) {
    IUiHost* host = engine_.UiHost();
    if (host == nullptr) return true;  // nobody runs timers: nothing to play to
    timer_ = host->CreateTimer(interval, false, [this] {
      engine_.RenderForDevice(static_cast<uint32_t>(format_.halfBufferBytes), {});
    });
  }
  timer_->SetEnabled(false);
  timer_->SetInterval(interval);
  timer_->SetEnabled(true);
  return true;
}

void TNullDevice::Stop() {
  if (timer_) timer_->SetEnabled(false);
}

bool TNullDevice::Running() const { return timer_ && timer_->Enabled(); }

}  // namespace hibiki
