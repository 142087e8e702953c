#pragma once
// The output engine: owns the output device and the render loop. Whenever the
// device wants audio (a UI-thread timer for the null device, a half-buffer
// notification for the streaming device, a buffer callback for the professional
// device) it renders one block in sub-blocks of 1/fps second, stamps each for the
// visualiser, applies the loop rule, runs the DSP step and signals the end of the
// song. Its lock is the output lock of the whole playback engine.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

#include "util/RWLock.h"

namespace hibiki {

class IUiTimer;
class TDDSD;
class TDDSDWaveData;
class TOutASIO;

// Device kinds.
inline constexpr int32_t kDeviceNull = 0;
inline constexpr int32_t kDeviceStream = 2;
inline constexpr int32_t kDevicePro = 3;

class TPCMOut {
 public:
  static constexpr size_t kBlockCapacity = 512000;     // samples the renderer may use
  static constexpr int32_t kMaxRate = 256000;          // one second of stereo fits the block
  static constexpr int32_t kDspMaxRate = 176650;       // highest rate the plug-in is told

  TPCMOut();
  ~TPCMOut();
  TPCMOut(const TPCMOut&) = delete;
  TPCMOut& operator=(const TPCMOut&) = delete;

  bool Configure(int32_t kind, int32_t fps, int32_t fftThinning, uint32_t latencyMs,
                 int32_t rate);
  // False when the streaming device could not be opened or started (the engine
  // then renders nothing until it is configured again); the professional device
  // falls back to the null timer by itself.
  bool Start();
  void StopDevice();
  int32_t GetDeviceKind();

  // Render one block into the block buffer; the caller holds the output lock.
  void RenderBlock(uint32_t lengthBytes);
  void RenderBlockDirect(uint32_t lengthBytes);

  // Device handlers: each takes the output lock itself.
  void OnTimer();
  void OnNotify(uint32_t offset, uint32_t lengthBytes);
  void OnAsioBuffer(int32_t sampleType, int32_t frames, void* left, void* right);

  void SetDSPEnabled(bool enabled);
  void Lock() { lock_.BeginWrite(); }
  void Unlock() { lock_.EndWrite(); }
  RWLock& OutputLock() { return lock_; }

  // The professional device object (created on first use and kept).
  TOutASIO& Asio();

  // Block geometry of the current configuration.
  int32_t Rate() const { return rate_; }
  int32_t Fps() const { return fps_; }
  uint32_t Latency() const { return latency_; }
  int32_t SubBlockFrames() const { return subBlockFrames_; }   // c
  int32_t BlockMs() const { return blockMs_; }                 // h
  int32_t HalfBufferBytes() const { return halfBufferBytes_; }  // B
  uint32_t TimerInterval() const;
  bool TimerEnabled() const;
  bool Silent() const { return silent_; }
  const int16_t* BlockBuffer() const { return block_.data(); }

 private:
  void RenderSubBlocks(uint32_t lengthBytes, bool direct);
  void DspStep(uint32_t lengthBytes);
  void SilenceTest(uint32_t lengthBytes);
  bool Suppressed() const;
  void SignalSongEnded();
  void EnsureTimer();
  void SetTimer(bool enabled);

  RWLock lock_;
  std::unique_ptr<IUiTimer> nullTimer_;
  std::unique_ptr<TDDSD> ddsd_;
  std::unique_ptr<TDDSDWaveData> wave_;
  std::unique_ptr<TOutASIO> asio_;
  // Lives while the streaming device plays; a loss reported after it was
  // stopped or replaced is ignored.
  std::shared_ptr<int> streamToken_;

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
  std::span<int16_t, kBlockCapacity + 1> block_{AllocatedBlock(blockMemory_.get()), kBlockCapacity + 1};
  static int16_t* AllocatedBlock(int16_t* p) {
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
};

}  // namespace hibiki
