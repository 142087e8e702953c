// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The looping streaming buffer of the streaming output device: S bytes in two
// halves. The audio thread reads it from a play cursor and raises an event each
// time the cursor enters a half: entering the first half (offset 0) raises the
// start event, entering the second (offset S div 2) the middle event, and
// stopping the stop event. Each entry hands the other half to the writer for
// refilling; the cursor enters a half only after it has been written since it
// was handed out, so a slow writer causes a silent gap but never a repeat or a
// skip. The events are delivered in order to one waiting thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hibiki {

enum class StreamEvent { Start, Middle, Stop };

class StreamBuffer {
 public:
  // sizeBytes is rounded down to a multiple of two frames; frameBytes >= 1.
  StreamBuffer(uint32_t sizeBytes, uint32_t frameBytes);

  uint32_t Size() const { return size_; }
  uint32_t HalfSize() const { return half_; }

  // Copies length bytes to the buffer at offset, wrapping past the end to the
  // start. A half handed out for refilling becomes ready to play again once as
  // many bytes as it holds have been written into it.
  // Returns false for an offset outside the buffer or a length above its size.
  bool Write(uint32_t offset, const uint8_t* src, uint32_t length);

  // Starts playing from offset 0.
  void Play();
  // Stops playing and raises the stop event.
  void Stop();
  bool IsPlaying() const;

  // Audio thread: fills dst with bytes from the play cursor. When the half the
  // cursor must enter is not ready it waits up to maxWait, then fills the rest
  // with silence (zero bytes) and keeps the cursor where it is.
  // Returns the number of bytes taken from the buffer.
  uint32_t Read(uint8_t* dst, uint32_t bytes, std::chrono::milliseconds maxWait);

  // Play cursor (offset of the next byte to be read) and write cursor (the first
  // byte that may be overwritten safely: the start of the half not playing).
  void Cursors(uint32_t& play, uint32_t& write) const;

  // Waits up to timeout for the next event; false on timeout or after Close.
  bool WaitEvent(StreamEvent& event, std::chrono::milliseconds timeout);
  // Wakes every waiter for good (the reader's wait and WaitEvent).
  void Close();

 private:
  void Enter(int half);  // cursor enters a half; caller holds mutex_

  const uint32_t frameBytes_;
  const uint32_t size_;
  const uint32_t half_;
  std::vector<uint8_t> data_;

  mutable std::mutex mutex_;
  std::condition_variable readyChanged_;
  std::condition_variable eventPosted_;
  std::deque<StreamEvent> events_;
  bool ready_[2] = {false, false};
  uint64_t written_[2] = {0, 0};  // bytes written into each half since handed out
  uint32_t cursor_ = 0;           // 0..size_; size_ means "at the end, about to wrap"
  bool entered_ = false;          // the cursor's current half has been entered
  bool playing_ = false;
  bool closed_ = false;
};

// The notification side: decides for each event whether the writer refills a
// half. The cursor checks drop an event that arrives when the cursor is already
// in the other half, and the expect-start flag makes the two halves alternate.
struct RefillRequest {
  uint32_t offset;
  uint32_t length;
};

class StreamNotifyLogic {
 public:
  // trace receives the event's trace line. Returns the range to refill, if any.
  std::optional<RefillRequest> OnEvent(StreamEvent event, uint32_t size, uint32_t play,
                                       uint32_t write, std::string& trace);
  bool ExpectStart() const { return expectStart_; }

 private:
  bool expectStart_ = true;
};

}  // namespace hibiki
