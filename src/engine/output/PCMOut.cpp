#include "engine/output/PCMOut.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/devices/DDSD.h"
#include "engine/driver/LoopRule.h"
#include "engine/output/DspHost.h"
#include "engine/devices/OutASIO.h"
#include "engine/output/PlayerWindow.h"
#include "engine/driver/SndDrv.h"
#include "util/Settings.h"
#include "util/UiHost.h"
#include "records/VisualSink.h"

namespace hibiki {
namespace {

constexpr uint32_t kSilenceLevel = 32;

void ShowMessage(const std::string& text) {
  if (IUiHost* host = sdUiHost()) host->ShowMessage(text, kProgramCaption);
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

TPCMOut::TPCMOut() = default;

TPCMOut::~TPCMOut() {
  StopDevice();
  RWLock::WriteGuard guard(lock_);
  wave_.reset();
  ddsd_.reset();
  asio_.reset();
  nullTimer_.reset();
}

TOutASIO& TPCMOut::Asio() {
  if (!asio_) asio_ = std::make_unique<TOutASIO>();
  return *asio_;
}

void TPCMOut::EnsureTimer() {
  if (nullTimer_) return;
  IUiHost* host = sdUiHost();
  if (host == nullptr) return;
  nullTimer_ = host->CreateTimer(TimerInterval(), false, [this] { OnTimer(); });
  nullTimer_->SetEnabled(false);
}

void TPCMOut::SetTimer(bool enabled) {
  if (enabled) EnsureTimer();
  if (!nullTimer_) return;
  nullTimer_->SetEnabled(false);
  nullTimer_->SetInterval(TimerInterval());
  if (enabled) nullTimer_->SetEnabled(true);
}

// One block per tick: the null device renders as much sound as time passes (a
// latency that is no multiple of 100 ms would otherwise play the song too fast
// or too slow), once per block duration.
uint32_t TPCMOut::TimerInterval() const { return static_cast<uint32_t>(std::max(blockMs_, 1)); }
bool TPCMOut::TimerEnabled() const { return nullTimer_ && nullTimer_->Enabled(); }

int32_t TPCMOut::GetDeviceKind() {
  RWLock::ReadGuard guard(lock_);
  return kind_;
}

bool TPCMOut::Configure(int32_t kind, int32_t fps, int32_t fftThinning, uint32_t latencyMs,
                        int32_t rate) {
  if (configured_ && kind == kind_ && fps == fps_ && fftThinning == fftThinning_ &&
      latencyMs == latency_ && rate == rate_)
    return true;
  StopDevice();
  bool result = true;
  {
    RWLock::WriteGuard guard(lock_);
    kind_ = kind;
    fps_ = fps;
    fftThinning_ = fftThinning;
    latency_ = latencyMs;
    rate_ = rate;
    configured_ = true;
    SetTimer(false);
    // Geometry; rates and frame rates outside what the block holds are kept in range.
    const int32_t safeRate = std::clamp(rate, 1, kMaxRate);
    const int32_t safeFps = std::max(fps, 1);
    subBlockFrames_ = std::max(safeRate / safeFps, 1);
    blockMs_ = std::clamp(static_cast<int32_t>(latencyMs / 100) * 100, 100, 1000);
    const int64_t bytes = static_cast<int64_t>(safeRate) * 4 * blockMs_ / 1000;
    const int64_t unit = 4 * static_cast<int64_t>(subBlockFrames_);
    halfBufferBytes_ = static_cast<int32_t>(bytes / unit * unit);
    std::memset(block_.data(), 0, static_cast<size_t>(safeRate) * 4);
    silent_ = true;
    dspEnabled_ = true;
    if (kind == kDeviceStream) {
      ddsd_ = std::make_unique<TDDSD>();
      ddsd_->ChannelCount = 1;
      ddsd_->StickyFocus = true;
      ddsd_->Use3D = false;
      ddsd_->DebugOption = static_cast<uint32_t>(TDDSDDebugOption::HaltOnError);
      result = ddsd_->Initialize();
      if (!result) ddsd_.reset();
    } else if (kind == kDevicePro) {
      Asio();
    }
  }
  if (!result) kind_ = kDeviceNull;
  return result;
}

bool TPCMOut::Start() {
  SetTimer(false);
  const int32_t kind = kind_;
  if (kind == kDeviceStream && ddsd_) {
    wave_.reset();
    RWLock::WriteGuard guard(lock_);
    const auto half = static_cast<uint32_t>(halfBufferBytes_);
    ddsd_->SetPrimaryFormat(rate_, 16, true);
    wave_ = std::make_unique<TDDSDWaveData>(*ddsd_, 2 * half, true, 16, rate_);
    wave_->SetHandler([this](uint32_t offset, uint32_t length) { OnNotify(offset, length); });
    // A device lost while playing is handed to the driver layer on the UI thread,
    // which falls back to the null device.
    streamToken_ = std::make_shared<int>(0);
    wave_->SetLostHandler([token = std::weak_ptr<int>(streamToken_)] {
      if (IUiHost* host = sdUiHost())
        host->RunOnUiThread([token] {
          if (!token.expired()) sdOutputDeviceLost();
        });
    });
    ddsd_->SetWave(0, wave_.get());
    wave_->Write(0, block_.data(), half);
    wave_->Write(half, block_.data(), half);
    ddsd_->Stop(0);
    ddsd_->Play(0);
    return wave_->HasBuffer() && !ddsd_->Halted() && ddsd_->IsPlaying(0) != 0;
  } else if (kind == kDevicePro) {
    TOutASIO& asio = Asio();
    asio.SetBufferHandler([this](int32_t sampleType, int32_t frames, void* left, void* right) {
      OnAsioBuffer(sampleType, frames, left, right);
    });
    // A device that cannot be reopened after a reset request: the driver layer
    // falls back to the null device, later on the UI thread (this runs inside
    // the device's own handling).
    streamToken_ = std::make_shared<int>(0);
    asio.SetLostHandler([token = std::weak_ptr<int>(streamToken_)] {
      if (IUiHost* host = sdUiHost())
        host->RunOnUiThread([token] {
          if (!token.expired()) sdOutputDeviceLost();
        });
    });
    const std::string error =
        asio.Start(latency_, rate_, OutAsioINI.LatencyBuffer, OutAsioINI.RightCh,
                   OutAsioINI.LeftCh, OutAsioINI.DriverIndex);
    if (!error.empty()) {
      SetTimer(true);
      ShowMessage("ASIOError:" + error);
    }
  } else {
    SetTimer(true);
  }
  return true;
}

void TPCMOut::StopDevice() {
  SetTimer(false);
  streamToken_.reset();
  if (ddsd_) {
    ddsd_->Stop(0);
    {
      RWLock::WriteGuard guard(lock_);
      if (wave_) wave_->SetHandler({});
    }
    // Wait outside the lock: the notification thread may be waiting for it.
    const auto start = std::chrono::steady_clock::now();
    while (ddsd_->IsPlaying(0) != 0) SleepMs(16);
    while (std::chrono::steady_clock::now() - start <
           std::chrono::milliseconds(2 * static_cast<int64_t>(latency_)))
      SleepMs(16);
    std::unique_ptr<TDDSDWaveData> wave;
    std::unique_ptr<TDDSD> ddsd;
    {
      RWLock::WriteGuard guard(lock_);
      ddsd_->SetWave(0, nullptr);
      wave = std::move(wave_);
      ddsd = std::move(ddsd_);
    }
    wave.reset();  // ends its notification thread
    ddsd.reset();
  }
  if (asio_ && asio_->IsRunning()) asio_->StopAsio();
}

void TPCMOut::SetDSPEnabled(bool enabled) {
  RWLock::WriteGuard guard(lock_);
  dspEnabled_ = enabled;
}

void TPCMOut::OnTimer() {
  RWLock::WriteGuard guard(lock_);
  RenderBlock(static_cast<uint32_t>(halfBufferBytes_));
}

void TPCMOut::OnNotify(uint32_t offset, uint32_t lengthBytes) {
  RWLock::WriteGuard guard(lock_);
  RenderBlock(lengthBytes);
  if (ddsd_ && wave_) {
    const uint32_t length = std::min<uint32_t>(lengthBytes, kBlockCapacity * 2);
    wave_->Write(offset, block_.data(), length);
  }
}

void TPCMOut::OnAsioBuffer(int32_t sampleType, int32_t frames, void* left, void* right) {
  const int32_t safeFrames = std::clamp<int32_t>(frames, 0, kBlockCapacity / 2);
  {
    RWLock::WriteGuard guard(lock_);
    RenderBlockDirect(static_cast<uint32_t>(safeFrames) * 4);
  }
  if (asio_) asio_->Convert(block_.data(), kBlockCapacity, left, right, safeFrames, sampleType);
}

void TPCMOut::RenderBlock(uint32_t lengthBytes) { RenderSubBlocks(lengthBytes, false); }

void TPCMOut::RenderBlockDirect(uint32_t lengthBytes) { RenderSubBlocks(lengthBytes, true); }

bool TPCMOut::Suppressed() const {
  const TEngineSettings& settings = sdEngineSettings();
  if (settings.compactWindow) return true;
  if (sdGetDisplayDisabled()) return true;
  if (IPlayerWindow* window = sdPlayerWindow()) {
    if (!window->ApplicationActive() && !settings.alreadyRefresh) return true;
    if (!window->WindowVisible()) return true;
  }
  return false;
}

void TPCMOut::DspStep(uint32_t lengthBytes) {
  IDspHost* dsp = sdDspHost();
  if (dsp == nullptr || !dspEnabled_ || silent_) return;
  dsp->Process(block_.data(), kBlockCapacity, std::min(rate_, kDspMaxRate), lengthBytes);
}

void TPCMOut::SilenceTest(uint32_t lengthBytes) {
  int32_t peak = 0;
  const size_t samples = lengthBytes / 2;
  for (size_t i = 0; i < samples; ++i) peak = std::max<int32_t>(peak, block_[i]);
  if (peak <= static_cast<int32_t>(kSilenceLevel)) silent_ = true;
}

void TPCMOut::SignalSongEnded() {
  IUiHost* host = sdUiHost();
  if (host == nullptr) return;
  host->RunOnUiThread([] {
    if (IPlayerWindow* window = sdPlayerWindow()) window->NextTimerFromPCMOut();
  });
}

void TPCMOut::RenderSubBlocks(uint32_t lengthBytes, bool direct) {
  if (lengthBytes == 0) return;
  // The block holds at most one second at the highest rate.
  const uint32_t length = std::min<uint32_t>(lengthBytes, kBlockCapacity * 2);
  std::memset(block_.data(), 0, length);

  IPlayerWindow* window = sdPlayerWindow();
  IUiHost* host = sdUiHost();
  TPlayStatus& status = PlayStatus();
  const bool playStarting = window != nullptr && window->PlayStarting();
  const bool modal = window != nullptr && window->ModalDialogOpen();
  const bool heldOff = playStarting || modal || status.Stopped;

  const uint32_t frames = length / 4;
  const int32_t c = subBlockFrames_;
  const int32_t subBlocks = direct ? 1 : static_cast<int32_t>(frames / static_cast<uint32_t>(c));
  const uint32_t subFrames = direct ? frames : static_cast<uint32_t>(c);
  const uint32_t nowMs = host != nullptr ? static_cast<uint32_t>(host->NowMs()) : 0;
  float T = static_cast<float>(nowMs);
  if (direct) T = static_cast<float>(nowMs) - static_cast<float>(latency_);
  const float step =
      (!direct && subBlocks > 0) ? static_cast<float>(latency_) / static_cast<float>(subBlocks)
                                 : 0.0f;
  const bool suppressed = Suppressed();
  IVisualSink& sink = sdVisualSink();
  const DriverMode mode = sdGetDriverMode();

  auto visualUpdate = [&](uint32_t first, bool idle) {
    const auto stamp = static_cast<uint32_t>(static_cast<int64_t>(T));
    if (direct) {
      const uint32_t interval = 1000u / static_cast<uint32_t>(std::max(fps_, 1));
      if (haveFullUpdate_ && nowMs - lastFullUpdateMs_ <= interval) {
        sink.FeedSpectrum(block_.data(), kBlockCapacity, first, subFrames);
        return;
      }
      lastFullUpdateMs_ = nowMs;
      haveFullUpdate_ = true;
    }
    sink.Update(stamp, mode, idle, suppressed, fftThinning_, block_.data(), kBlockCapacity,
                first, subFrames);
  };

  if (heldOff) {
    for (int32_t s = 0; s < subBlocks; ++s) {
      T += step;
      if (!playStarting) visualUpdate(static_cast<uint32_t>(s) * subFrames, true);
    }
    DspStep(length);
    SilenceTest(length);
    return;
  }

  bool ended = false;
  for (int32_t s = 0; s < subBlocks; ++s) {
    const uint32_t r = static_cast<uint32_t>(s) * subFrames;
    if (!status.Stopped && !status.Paused) {
      sdMakePCM(block_.data() + 2 * static_cast<size_t>(r), subFrames, rate_);
      sdUpdateStatus();
      silent_ = false;
      if (status.Stopped) ended = true;
    }
    visualUpdate(r, status.Stopped || status.Paused);
    T += step;
  }
  if (!direct || !status.Stopped) {
    const TEngineSettings& settings = sdEngineSettings();
    if (settings.playMode != 0 && LoopLimitReached(status, settings.loopMax))
      sdFadeout();
    DspStep(length);
    if (status.Stopped || status.Paused) SilenceTest(length);
  }
  if (ended) SignalSongEnded();
}

}  // namespace hibiki
