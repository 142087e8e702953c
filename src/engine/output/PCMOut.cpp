// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/output/PCMOut.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/driver/LoopRule.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/DspHost.h"
#include "engine/output/PlayerWindow.h"
#include "records/VisualSink.h"
#include "util/Settings.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

// Renders the driver's audio into one shared block and hands it to the output device. Configure
// works out the block geometry and opens a device; the device then calls RenderForDevice or
// RenderDirectForDevice, which both end in RenderSubBlocks: clear the block, make the PCM, update
// the visualiser, run the DSP and test for silence. The output lock covers rendering and changes
// of the geometry, but the device is stopped outside it. The level below is the highest peak, in
// 16-bit sample units, that still counts as silence.
constexpr int32_t kSilenceLevel = 32;

}  // namespace

TPCMOut::TPCMOut() = default;

TPCMOut::~TPCMOut() {
  StopDevice();
  // Declared outside the locked scope, so the device is destroyed after the lock is released.
  std::unique_ptr<IOutputDevice> device;
  {
    RWLock::WriteGuard guard(lock_);
    device = std::move(device_);
  }
}

int32_t TPCMOut::GetDeviceKind() {
  RWLock::ReadGuard guard(lock_);
  return kind_;
}

bool TPCMOut::DeviceRunning() const { return device_ && device_->Running(); }

TOutputFormat TPCMOut::Format() const { return {rate_, latency_, blockMs_, halfBufferBytes_}; }

bool TPCMOut::Configure(int32_t kind, int32_t fps, int32_t fftThinning, uint32_t latencyMs,
                        int32_t rate) {
  // An unchanged request leaves the running device alone. kind_ holds the kind really opened, so
  // after a fall back to the null device, asking for the same missing kind tries to open it again.
  if (configured_ && kind == kind_ && fps == fps_ && fftThinning == fftThinning_ &&
      latencyMs == latency_ && rate == rate_)
    return true;
  StopDevice();
  {
    RWLock::WriteGuard guard(lock_);
    // The block comes zeroed from its allocation (and untouched, costs no
    // memory until written); only a block played before needs clearing.
    const bool played = configured_;
    kind_ = kind;
    fps_ = fps;
    fftThinning_ = fftThinning;
    latency_ = latencyMs;
    rate_ = rate;
    configured_ = true;
    // Geometry; rates and frame rates outside what the block holds are kept in range.
    const int32_t safeRate = std::clamp(rate, 1, kMaxRate);
    const int32_t safeFps = std::max(fps, 1);
    subBlockFrames_ = std::max(safeRate / safeFps, 1);
    // Rounded down to 100 ms steps and kept within 100 to 1000: 250 gives 200, 50 gives 100.
    blockMs_ = std::clamp(static_cast<int32_t>(latencyMs / 100) * 100, 100, 1000);
    const int64_t bytes = static_cast<int64_t>(safeRate) * 4 * blockMs_ / 1000;
    const int64_t unit = 4 * static_cast<int64_t>(subBlockFrames_);
    // Cut to whole sub-blocks: 48000 Hz and 200 ms give 38400 bytes; at 35 fps a sub-block is 1371
    // frames or 5484 bytes, so 7 of them make 38388.
    halfBufferBytes_ = static_cast<int32_t>(bytes / unit * unit);
    if (played) std::memset(block_.data(), 0, static_cast<size_t>(safeRate) * 4);
    silent_ = true;
    dspEnabled_ = true;
  }
  // The device of the kind, or the null device for a kind without one.
  const TOutputDeviceRow* row = FindOutputDeviceRow(kind);
  if (row == nullptr || row->create == nullptr) row = FindOutputDeviceRow(kDeviceNull);
  std::unique_ptr<IOutputDevice> device = row->create(*this);
  const bool result = device->Open(Format());
  // The null device takes over, but the caller still gets false and so learns that the wanted one
  // did not open.
  if (!result) {
    device = FindOutputDeviceRow(kDeviceNull)->create(*this);
    device->Open(Format());
  }
  std::unique_ptr<IOutputDevice> old;
  {
    RWLock::WriteGuard guard(lock_);
    old = std::move(device_);
    device_ = std::move(device);
    kind_ = device_->Kind();
  }
  return result;
}

bool TPCMOut::Start() { return device_ && device_->Start(); }

void TPCMOut::StopDevice() {
  // Outside the lock: the device's thread may be waiting for it.
  if (device_) device_->Stop();
}

bool TPCMOut::SetMediaName(const std::string& name) {
  if (name == mediaName_) return true;
  mediaName_ = name;
  return !device_ || device_->MediaNameChanged();
}

void TPCMOut::SetDSPEnabled(bool enabled) {
  RWLock::WriteGuard guard(lock_);
  dspEnabled_ = enabled;
}

void TPCMOut::OnTimer() { RenderForDevice(static_cast<uint32_t>(halfBufferBytes_), {}); }

void TPCMOut::RenderForDevice(uint32_t lengthBytes, const TBlockDelivery& deliver) {
  RWLock::WriteGuard guard(lock_);
  RenderBlock(lengthBytes);
  if (deliver) deliver(block_.data(), kBlockCapacity);
}

void TPCMOut::RenderDirectForDevice(uint32_t lengthBytes, const TBlockDelivery& deliver) {
  {
    RWLock::WriteGuard guard(lock_);
    RenderBlockDirect(std::min<uint32_t>(lengthBytes, kBlockCapacity * 2));
  }
  if (deliver) deliver(block_.data(), kBlockCapacity);
}

IUiHost* TPCMOut::UiHost() { return sdUiHost(); }

void TPCMOut::DeviceLost() { sdOutputDeviceLost(); }

void TPCMOut::RenderBlock(uint32_t lengthBytes) { RenderSubBlocks(lengthBytes, false); }

void TPCMOut::RenderBlockDirect(uint32_t lengthBytes) { RenderSubBlocks(lengthBytes, true); }

// The answer goes to the visual sink alone; audio is rendered either way.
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
  // Once silent_ is set the DSP rests, until RenderSubBlocks makes new audio and clears the flag.
  if (dsp == nullptr || !dspEnabled_ || silent_) return;
  dsp->Process(block_.data(), kBlockCapacity, std::min(rate_, kDspMaxRate), lengthBytes);
}

void TPCMOut::SilenceTest(uint32_t lengthBytes) {
  int32_t peak = 0;
  const size_t samples = lengthBytes / 2;
  // The magnitude: a tail below zero is as audible as one above it.
  for (size_t i = 0; i < samples; ++i) peak = std::max<int32_t>(peak, std::abs(int32_t{block_[i]}));
  // A peak of 32 is silence, 33 is not. The test follows DspStep, so an effect's tail keeps the
  // DSP running until it has faded.
  if (peak <= static_cast<int32_t>(kSilenceLevel)) silent_ = true;
}

void TPCMOut::SignalSongEnded() {
  IUiHost* host = sdUiHost();
  if (host == nullptr) return;
  // The window is looked up again on the UI thread, as it may have changed by then.
  host->RunOnUiThread([] {
    if (IPlayerWindow* window = sdPlayerWindow()) window->NextTimerFromPCMOut();
  });
}

void TPCMOut::RenderSubBlocks(uint32_t lengthBytes, bool direct) {
  if (lengthBytes == 0) return;
  // The block holds at most one second at the highest rate.
  const uint32_t length = std::min<uint32_t>(lengthBytes, kBlockCapacity * 2);
  // Sub-blocks that are not rendered, as during a pause, stay at zero, and the DSP gets that
  // silence to let its tail ring out.
  std::memset(block_.data(), 0, length);

  IPlayerWindow* window = sdPlayerWindow();
  IUiHost* host = sdUiHost();
  TPlayStatus& status = PlayStatus();
  const bool playStarting = window != nullptr && window->PlayStarting();
  const bool modal = window != nullptr && window->ModalDialogOpen();
  const bool heldOff = playStarting || modal || status.Stopped;

  const uint32_t frames = length / 4;
  const int32_t c = subBlockFrames_;
  // With 800 frames to a sub-block, 38400 bytes are 9600 frames and 12 sub-blocks; a direct block
  // is one sub-block of its full length.
  const int32_t subBlocks = direct ? 1 : static_cast<int32_t>(frames / static_cast<uint32_t>(c));
  const uint32_t subFrames = direct ? frames : static_cast<uint32_t>(c);
  const uint32_t nowMs = host != nullptr ? static_cast<uint32_t>(host->NowMs()) : 0;
  float T = static_cast<float>(nowMs);
  if (direct) T = static_cast<float>(nowMs) - static_cast<float>(latency_);
  // Each snapshot is as far from the last as the audio of a sub-block lasts.
  const float step = direct ? 0.0f
                            : static_cast<float>(subFrames) * 1000.0f /
                                  static_cast<float>(std::clamp(rate_, 1, kMaxRate));
  const bool suppressed = Suppressed();
  IVisualSink& sink = sdVisualSink();
  const DriverMode mode = sdGetDriverMode();

  auto visualUpdate = [&](uint32_t first, bool idle) {
    // T can be negative in direct mode, when the clock is still below the latency; going through
    // int64_t makes the conversion to unsigned well defined.
    const auto stamp = static_cast<uint32_t>(static_cast<int64_t>(T));
    if (direct) {
      const uint32_t interval = 1000u / static_cast<uint32_t>(std::max(fps_, 1));
      // At 60 fps the interval is 16 ms: a block up to 16 ms after the last full update feeds just
      // the spectrum. The unsigned difference stays right when the millisecond count wraps.
      if (haveFullUpdate_ && nowMs - lastFullUpdateMs_ <= interval) {
        sink.FeedSpectrum(block_.data(), kBlockCapacity, first, subFrames);
        return;
      }
      lastFullUpdateMs_ = nowMs;
      haveFullUpdate_ = true;
    }
    sink.Update(stamp, mode, idle, suppressed, fftThinning_, block_.data(), kBlockCapacity, first,
                subFrames);
  };

  if (heldOff) {
    for (int32_t s = 0; s < subBlocks; ++s) {
      T += step;
      if (!playStarting) visualUpdate(static_cast<uint32_t>(s) * subFrames, true);
    }
    // No new PCM is made while held off, but the effect's tail still plays out.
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
      sdApplySongGain(block_.data() + 2 * static_cast<size_t>(r), subFrames, rate_);
      silent_ = false;
      // Reached just when the song stops within this block; the next block finds Stopped set and
      // takes the held-off path, so the end is signalled once.
      if (status.Stopped) ended = true;
    }
    visualUpdate(r, status.Stopped || status.Paused);
    T += step;
  }
  if (!direct || !status.Stopped) {
    const TEngineSettings& settings = sdEngineSettings();
    if (settings.playMode != 0 && LoopLimitReached(status, settings.loopMax)) sdFadeout();
    DspStep(length);
    // Tested just when stopped or paused, so that a quiet passage in a playing song does not rest
    // the DSP.
    if (status.Stopped || status.Paused) SilenceTest(length);
  }
  if (ended) SignalSongEnded();
}

}  // namespace hibiki
