#pragma once
// The streaming output device ("stream" kind, device kind 2): a component with
// numbered channels and streaming wave buffers of two halves whose notification
// thread asks the owner to refill the half that has just been played.
// This build has no such device yet: Initialize fails (without a message), so the
// output engine falls back to the null device.

#include <cstdint>
#include <functional>
#include <memory>

namespace hibiki {

class TDDSD;

// Called on the wave buffer's notification thread: refill length bytes at offset.
using TDDSDNotifyHandler = std::function<void(uint32_t offset, uint32_t length)>;

enum class TDDSDDebugOption : uint32_t { HaltOnError = 1, DebugMessage = 2, ExceptOnError = 4 };

class TDDSDWaveData {
 public:
  // A streaming buffer of sizeBytes (two halves) in the given format.
  TDDSDWaveData(TDDSD& component, uint32_t sizeBytes, bool stereo, int bits, int32_t rate);
  ~TDDSDWaveData();
  TDDSDWaveData(const TDDSDWaveData&) = delete;
  TDDSDWaveData& operator=(const TDDSDWaveData&) = delete;

  // The refill handler; an empty one detaches the owner.
  void SetHandler(TDDSDNotifyHandler handler);
  // Copies length bytes into the buffer at offset (wrapping around the end).
  void Write(uint32_t offset, const void* source, uint32_t length);
  uint32_t SizeBytes() const { return sizeBytes_; }

 private:
  TDDSD& component_;
  uint32_t sizeBytes_;
  TDDSDNotifyHandler handler_;
};

class TDDSD {
 public:
  TDDSD() = default;
  ~TDDSD();
  TDDSD(const TDDSD&) = delete;
  TDDSD& operator=(const TDDSD&) = delete;

  uint32_t ChannelCount = 8;
  bool StickyFocus = true;
  bool Use3D = false;
  uint32_t DebugOption = static_cast<uint32_t>(TDDSDDebugOption::HaltOnError);

  bool Initialize();
  bool Initialized() const { return initialized_; }
  void SetPrimaryFormat(int32_t rate, int bits, bool stereo);

  // Channel operations (index 0 .. ChannelCount - 1).
  void SetWave(uint32_t channel, TDDSDWaveData* wave);
  void Play(uint32_t channel);
  void Stop(uint32_t channel);
  uint32_t IsPlaying(uint32_t channel) const;

 private:
  bool initialized_ = false;
};

}  // namespace hibiki
