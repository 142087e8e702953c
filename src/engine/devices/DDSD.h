// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The streaming output device (device kind 2): a small component over the
// platform's default sound output (PortAudio's ALSA host API, which reaches
// PulseAudio or PipeWire through the ALSA plug-ins). It owns numbered playback
// channels and creates streaming wave buffers of two halves; a wave buffer's
// notification thread asks the owner to refill the half that has just been
// played, and the owner writes it back with Write.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/devices/StreamBuffer.h"

namespace hibiki {

class PaSession;
class PaBufferStream;
class TDDSD;
class TDDSDChannel;

// Called on the wave buffer's notification thread: refill length bytes at offset.
using TDDSDNotifyHandler = std::function<void(uint32_t offset, uint32_t length)>;

// Members of the DebugOption set.
enum class TDDSDDebugOption : uint32_t { HaltOnError = 1, DebugMessage = 2, ExceptOnError = 4 };

// Raised for a failed device call when ExceptOnError is in DebugOption.
class EDDSD : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kDDSDDebugFileName = "ddsd.debug";
// Status word of a playing channel (playing and looping).
inline constexpr uint32_t kDDSDStatusPlaying = 0x1 | 0x4;

// A streaming wave buffer: a looping buffer of two halves of 16-bit (or 8-bit)
// PCM with notifications at its start, its middle and at stop.
class TDDSDWaveData {
 public:
  // A streaming buffer of sizeBytes (two halves) in the given format. When the
  // component is not initialised the object holds no buffer.
  TDDSDWaveData(TDDSD& component, uint32_t sizeBytes, bool stereo, int bits, int32_t rate);
  // Ends the notification thread (waiting for a handler call in progress) and
  // releases the buffer.
  ~TDDSDWaveData();
  TDDSDWaveData(const TDDSDWaveData&) = delete;
  TDDSDWaveData& operator=(const TDDSDWaveData&) = delete;

  // The refill handler; an empty one detaches the owner.
  void SetHandler(TDDSDNotifyHandler handler);
  // Called (on the device's thread) when the device stops playing the buffer by
  // itself: it failed or went away. The component is halted by then. An empty
  // handler detaches the owner.
  void SetLostHandler(std::function<void()> handler);
  // Copies length bytes into the buffer at offset (wrapping around the end).
  void Write(uint32_t offset, const void* source, uint32_t length);
  uint32_t SizeBytes() const { return sizeBytes_; }
  uint32_t HalfSize() const { return sizeBytes_ / 2; }
  int32_t Rate() const { return rate_; }
  bool HasBuffer() const { return buffer_ != nullptr; }

 private:
  friend class TDDSDChannel;
  void NotifyLoop();  // the notification thread
  bool StartPlaying();
  void StopPlaying();
  bool Playing() const;

  TDDSD& component_;
  uint32_t sizeBytes_ = 0;
  int32_t rate_ = 0;
  std::unique_ptr<StreamBuffer> buffer_;
  std::unique_ptr<PaBufferStream> stream_;
  TDDSDChannel* channel_ = nullptr;

  std::mutex handlerMutex_;
  // Held by the refill thread while it calls the handler, so that replacing the
  // handler waits for a call in progress to end.
  std::mutex callMutex_;
  TDDSDNotifyHandler handler_;
  std::function<void()> lostHandler_;
  std::atomic<bool> terminated_{false};
  std::thread notifyThread_;
};

// One playback channel of the component.
class TDDSDChannel {
 public:
  explicit TDDSDChannel(TDDSD& component) : component_(component) {}
  ~TDDSDChannel();
  TDDSDChannel(const TDDSDChannel&) = delete;
  TDDSDChannel& operator=(const TDDSDChannel&) = delete;

  // Attaches a wave buffer (nullptr empties the channel).
  void SetWave(TDDSDWaveData* wave);
  // Plays the attached buffer from position 0, looping.
  void Play();
  void Stop();
  // Non-zero while playing; 0 without a buffer.
  uint32_t IsPlaying() const;
  TDDSDWaveData* Wave() const { return wave_; }
  int32_t Rate() const { return rate_; }

 private:
  TDDSD& component_;
  TDDSDWaveData* wave_ = nullptr;
  int32_t rate_ = 0;
  bool streaming_ = false;
};

class TDDSD {
 public:
  TDDSD();
  ~TDDSD();
  TDDSD(const TDDSD&) = delete;
  TDDSD& operator=(const TDDSD&) = delete;

  uint32_t ChannelCount = 8;
  bool StickyFocus = true;
  bool Use3D = false;  // no 3D sound here; kept for the settings that name it
  uint32_t DebugOption = static_cast<uint32_t>(TDDSDDebugOption::HaltOnError);
  // The output to play on, by name (engine/devices/StreamOutputs.h); empty: the
  // system's default output.
  std::string OutputName;

  // Creates the channels and opens the output of OutputName, or the default
  // output when that one is not there (OutputMissing). Fails without a message
  // when there is no device.
  bool Initialize();
  // After Initialize: OutputName named an output that is gone, and the default
  // output plays instead.
  bool OutputMissing() const { return outputMissing_; }
  bool Initialized() const { return initialized_; }
  void SetPrimaryFormat(int32_t rate, int bits, bool stereo);

  // The channel with that index, or nullptr (reported through the debug sink).
  TDDSDChannel* GetChannel(uint32_t index);
  // Channel operations by index (0 .. ChannelCount - 1).
  void SetWave(uint32_t channel, TDDSDWaveData* wave);
  void Play(uint32_t channel);
  void Stop(uint32_t channel);
  uint32_t IsPlaying(uint32_t channel) const;

  // A device call result: 0 passes; otherwise what + "(Error Code(%x))" goes to
  // the debug sink, and under HaltOnError the component stops working (Halted):
  // the program keeps running and the engine's device stays silent.
  bool Check(int result, const std::string& what) const;
  // The device stopped working by itself: what goes to the debug file (never
  // raised, as it is called on the device's thread) and the component halts.
  void Lost(const std::string& what) const;
  // The debug sink: with DebugMessage a line "debug#%.5d ... text" in ddsd.debug
  // (created anew by the first message of the run); with ExceptOnError EDDSD.
  void Debug(const std::string& text) const;
  // Trace lines of the notification thread: written like Debug, never raised.
  void Trace(const std::string& text) const;
  bool Halted() const { return halted_; }
  // Folder of ddsd.debug (with a trailing separator); empty = the data folder.
  void SetDebugFolder(const std::string& folder) { debugFolder_ = folder; }
  // The next debug message starts a new ddsd.debug (a new run); for tests.
  static void ResetDebugRun();

  int Device() const { return device_; }

 private:
  void WriteDebugLine(const std::string& text) const;
  // The channel, or nullptr after reporting the index.
  TDDSDChannel* ChannelAt(uint32_t index) const;
  bool Has(TDDSDDebugOption o) const { return (DebugOption & static_cast<uint32_t>(o)) != 0; }

  std::unique_ptr<PaSession> session_;
  int device_ = -1;
  std::vector<std::unique_ptr<TDDSDChannel>> channels_;
  bool initialized_ = false;
  bool outputMissing_ = false;
  mutable std::atomic<bool> halted_{false};
  std::string debugFolder_;
};

}  // namespace hibiki
