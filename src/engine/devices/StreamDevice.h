// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PortAudio stream that plays a StreamBuffer for the streaming output component.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/devices/StreamBuffer.h"

namespace hibiki {

// A PortAudio output stream fed from a StreamBuffer on PortAudio's audio thread.
class PaBufferStream {
 public:
  PaBufferStream() = default;
  ~PaBufferStream();
  PaBufferStream(const PaBufferStream&) = delete;
  PaBufferStream& operator=(const PaBufferStream&) = delete;

  // Opens the stream on device for interleaved PCM of the given channels and bits
  // (8 unsigned, 16, 24 or 32 signed). Returns a PortAudio error code (0 = ok).
  int Open(int device, uint32_t rate, int channels, int bits, StreamBuffer& buffer);
  // Called once on PortAudio's thread when the stream ends without Stop or Close
  // (the device failed or went away while playing). Set before Start.
  void SetOnLost(std::function<void()> onLost) { onLost_ = std::move(onLost); }
  int Start();
  // Stops at once, discarding what the device still holds; waits for a callback
  // in progress, which the StreamBuffer's Stop or Close wakes.
  int Stop();
  void Close();
  bool IsActive() const;
  bool IsOpen() const { return stream_ != nullptr; }

 private:
  static int Callback(const void*, void* output, unsigned long frames, const void*, unsigned long,
                      void* self);
  static void Finished(void* self);
  void* stream_ = nullptr;
  StreamBuffer* buffer_ = nullptr;
  uint32_t frameBytes_ = 4;
  std::chrono::milliseconds maxWait_{100};
  std::function<void()> onLost_;
  std::atomic<bool> stopping_{false};  // Stop or Close ends the stream, not the device
};

}  // namespace hibiki
