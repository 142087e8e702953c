// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output engine: owns the output device and the render loop. Whenever the
// device wants audio (IOutputEngine) it renders one block in sub-blocks of 1/fps
// second, stamps each for the visualiser, applies the loop rule, runs the DSP
// step and signals the end of the song. Its lock is the output lock of the whole
// playback engine. The device comes from the device table by its kind; the
// engine knows no device kind itself.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "engine/devices/DeviceTable.h"
#include "engine/output/OutputDevice.h"
#include "util/RWLock.h"

namespace hibiki {

class TPCMOut final : public IOutputEngine {
 public:
  static constexpr size_t kBlockCapacity = 512000;  // samples the renderer may use
  static constexpr int32_t kMaxRate = 256000;       // one second of stereo fits the block
  static constexpr int32_t kDspMaxRate = 176650;    // highest rate the plug-in is told

  TPCMOut();
  ~TPCMOut() override;
  TPCMOut(const TPCMOut&) = delete;
  TPCMOut& operator=(const TPCMOut&) = delete;

  // False when the device of that kind could not be opened: the engine is then
  // configured on the null device. A kind without a row is the null device.
  bool Configure(int32_t kind, int32_t fps, int32_t fftThinning, uint32_t latencyMs, int32_t rate);
  // False when the device could not start (the engine then renders nothing
  // until it is configured again).
  bool Start();
  // Stops the device; returns once it calls the engine no more.
  void StopDevice();
  int32_t GetDeviceKind();
  // The device of the current configuration plays (or, for the null device,
  // its timer runs).
  bool DeviceRunning() const;

  // Render one block into the block buffer; the caller holds the output lock.
  void RenderBlock(uint32_t lengthBytes);
  void RenderBlockDirect(uint32_t lengthBytes);

  // What the devices call; each takes the output lock itself.
  void RenderForDevice(uint32_t lengthBytes, const TBlockDelivery& deliver) override;
  void RenderDirectForDevice(uint32_t lengthBytes, const TBlockDelivery& deliver) override;
  IUiHost* UiHost() override;
  void DeviceLost() override;
  // One block of the configuration's size, as the null device's timer renders it.
  void OnTimer();

  // The playing song's name for the device (UTF-8), on the UI thread between
  // songs; false when the device could not start again under it.
  bool SetMediaName(const std::string& name);
  std::string MediaName() const override { return mediaName_; }

  void SetDSPEnabled(bool enabled);
  void Lock() { lock_.BeginWrite(); }
  void Unlock() { lock_.EndWrite(); }
  RWLock& OutputLock() { return lock_; }

  // Block geometry of the current configuration.
  int32_t Rate() const { return rate_; }
  int32_t Fps() const { return fps_; }
  uint32_t Latency() const { return latency_; }
  int32_t SubBlockFrames() const { return subBlockFrames_; }    // c
  int32_t BlockMs() const { return blockMs_; }                  // h
  int32_t HalfBufferBytes() const { return halfBufferBytes_; }  // B
  bool Silent() const { return silent_; }
  const int16_t* BlockBuffer() const { return block_.data(); }

 private:
  void RenderSubBlocks(uint32_t lengthBytes, bool direct);
  void DspStep(uint32_t lengthBytes);
  void SilenceTest(uint32_t lengthBytes);
  bool Suppressed() const;
  void SignalSongEnded();
  TOutputFormat Format() const;

  RWLock lock_;
  // Replaced under the output lock; opened, started and stopped outside it.
  std::unique_ptr<IOutputDevice> device_;
  std::string mediaName_;  // UI thread

  std::atomic<int32_t> kind_{kDeviceNull};
  int32_t fps_ = 30;
  int32_t fftThinning_ = 1;
  uint32_t latency_ = 200;
  int32_t rate_ = 48000;
  int32_t subBlockFrames_ = 1600;
  int32_t blockMs_ = 200;
  int32_t halfBufferBytes_ = 38400;
  bool configured_ = false;
  bool silent_ = true;
  bool dspEnabled_ = true;
  uint32_t lastFullUpdateMs_ = 0;  // the professional device's last full visualiser update
  bool haveFullUpdate_ = false;

  // Zeroed memory from the system, so that pages the rates in use never reach
  // are never touched (a converter run never plays through this buffer).
  struct FreeBlock {
    void operator()(int16_t* p) const { std::free(p); }
  };
  std::unique_ptr<int16_t[], FreeBlock> blockMemory_{
      static_cast<int16_t*>(std::calloc(kBlockCapacity + 1, sizeof(int16_t)))};
  std::span<int16_t, kBlockCapacity + 1> block_{AllocatedBlock(blockMemory_.get()),
                                                kBlockCapacity + 1};
  static int16_t* AllocatedBlock(int16_t* p) {
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
};

}  // namespace hibiki
