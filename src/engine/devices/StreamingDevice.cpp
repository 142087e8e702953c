// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/StreamingDevice.h"

#include <algorithm>
#include <vector>

#include "engine/devices/DDSD.h"
#include "engine/devices/PaHost.h"
#include "engine/devices/StreamOutputs.h"
#include "util/Settings.h"
#include "util/SimpleDialog.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {

TStreamingDevice::TStreamingDevice(IOutputEngine& engine) : engine_(engine) {}

TStreamingDevice::~TStreamingDevice() { Stop(); }

bool TStreamingDevice::Open(const TOutputFormat& format) {
  Stop();
  format_ = format;
  ddsd_ = std::make_unique<TDDSD>();
  ddsd_->ChannelCount = 1;
  ddsd_->DebugOption = static_cast<uint32_t>(TDDSDDebugOption::HaltOnError);
  // Read on the UI thread, where the engine opens its device.
  ddsd_->OutputName = MainINI.SystemConfig.DSoundDevice;
  if (ddsd_->Initialize()) {
    // The setting keeps its name: the output plays again once it is back.
    IUiHost* host = engine_.UiHost();
    if (ddsd_->OutputMissing() && host != nullptr)
      host->ShowMessage(TrArgs(kStreamOutputMissingText, {ddsd_->OutputName}), kMessageCaption);
    return true;
  }
  ddsd_.reset();
  return false;
}

bool TStreamingDevice::Start() {
  if (!ddsd_) return false;
  Stop();
  const auto half = static_cast<uint32_t>(format_.halfBufferBytes);
  // The sound server reads the stream's name when the stream opens.
  NameStreamMedia(engine_.MediaName());
  ddsd_->SetPrimaryFormat(format_.rate, 16, true);
  wave_ = std::make_unique<TDDSDWaveData>(*ddsd_, 2 * half, true, 16, format_.rate);
  // The handler reaches the buffer it belongs to, which outlives its refill thread.
  TDDSDWaveData* wave = wave_.get();
  wave_->SetHandler([this, wave](uint32_t offset, uint32_t length) {
    engine_.RenderForDevice(length, [wave, offset, length](const int16_t* block, size_t capacity) {
      wave->Write(offset, block, std::min<uint32_t>(length, static_cast<uint32_t>(capacity * 2)));
    });
  });
  // A device lost while playing is handed to the engine on the UI thread.
  loss_.Arm(engine_);
  wave_->SetLostHandler(loss_.Handler());
  ddsd_->SetWave(0, wave_.get());
  const std::vector<int16_t> silence(half / 2, 0);
  wave_->Write(0, silence.data(), half);
  wave_->Write(half, silence.data(), half);
  ddsd_->Stop(0);
  ddsd_->Play(0);
  return wave_->HasBuffer() && !ddsd_->Halted() && ddsd_->IsPlaying(0) != 0;
}

void TStreamingDevice::Stop() {
  loss_.Disarm();
  if (!ddsd_ || !wave_) return;
  // Stopping the stream wakes a device callback waiting for a half; it returns
  // once the device has stopped.
  ddsd_->Stop(0);
  wave_->SetHandler({});
  ddsd_->SetWave(0, nullptr);
  // Ends the refill thread, waiting for a refill in progress (which may wait
  // for the output lock: the engine never stops a device while holding it).
  wave_.reset();
}

bool TStreamingDevice::MediaNameChanged() {
  // Between songs: what the stream still holds is the end of the last song.
  if (!wave_) return true;
  return Start();
}

bool TStreamingDevice::Running() const { return ddsd_ && wave_ && ddsd_->IsPlaying(0) != 0; }

}  // namespace hibiki
