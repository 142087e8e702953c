// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/ProDevice.h"

#include <algorithm>
#include <string>

#include "engine/devices/OutASIO.h"
#include "engine/driver/SndDrv.h"
#include "util/Settings.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

// Plays the engine's output through the shared JACK driver object. Open only stores the format;
// Start installs a handler that has the engine render a block for each device buffer, then starts
// the driver with that format and the OutAsioINI settings. Both call Stop first, since the handler
// must not be exchanged under a running driver.
void ShowMessage(IUiHost* host, const std::string& text) {
  if (host != nullptr) host->ShowMessage(text, kMessageCaption);
}

}  // namespace

TProDevice::TProDevice(IOutputEngine& engine) : engine_(engine), asio_(sdAsio()) {}

TProDevice::~TProDevice() { Stop(); }

bool TProDevice::Open(const TOutputFormat& format) {
  Stop();
  format_ = format;
  return true;
}

bool TProDevice::Start() {
  Stop();
  asio_.SetBufferHandler([this](int32_t sampleType, int32_t frames, void* left, void* right) {
    const int32_t safeFrames = std::max(frames, 0);
    // A frame is two 16-bit samples, four bytes, so 256 frames request 1024 bytes. The capacity
    // handed back counts samples: 400 of them limit the conversion to 200 frames, even if the
    // device asked for more.
    engine_.RenderDirectForDevice(static_cast<uint32_t>(safeFrames) * 4, [&](const int16_t* block,
                                                                             size_t capacity) {
      asio_.Convert(block, capacity, left, right,
                    std::min<int32_t>(safeFrames, static_cast<int32_t>(capacity / 2)), sampleType);
    });
  });
  // A driver that cannot be reopened after a reset request (the server went
  // away): the engine goes on without it.
  loss_.Arm(engine_);
  asio_.SetLostHandler(loss_.Handler());
  const std::string error =
      asio_.Start(format_.latencyMs, format_.rate, OutAsioINI.LatencyBuffer, OutAsioINI.RightCh,
                  OutAsioINI.LeftCh, OutAsioINI.DriverIndex);
  if (error.empty()) return true;
  ShowMessage(engine_.UiHost(), "JACKError:" + Tr(error));
  loss_.Disarm();
  return false;
}

void TProDevice::Stop() {
  loss_.Disarm();
  if (asio_.IsRunning()) asio_.StopAsio();
}

bool TProDevice::Running() const { return asio_.IsRunning(); }

// Works without a device object, on the shared driver. With only 48000 accepted, 44100 becomes
// 48000; the rate comes back unchanged when the bridge is not loaded or no rate is accepted, which
// FirstAcceptedRate reports as 0.
int32_t TProDevice::ChooseRate(int32_t rate) {
  TOutASIO& asio = sdAsio();
  if (!asio.IsBridgeLoaded()) return rate;
  asio.DriverReport(OutAsioINI.DriverIndex);  // opens the driver: its rates are current
  if (asio.IsRateAccepted(rate)) return rate;
  const int32_t accepted = asio.FirstAcceptedRate();
  if (accepted == 0) {
    ShowMessage(
        sdUiHost(),
        TrArgs("JACKError:出力周波数%1Hzは利用不可でしたが、利用可能周波数も見つかりませんでした。",
               {std::to_string(rate)}));
    return rate;
  }
  ShowMessage(sdUiHost(),
              TrArgs("JACKInfo:出力周波数%1Hzは利用不可だったので、%2Hzに再設定しました。",
                     {std::to_string(rate), std::to_string(accepted)}));
  return accepted;
}

}  // namespace hibiki
