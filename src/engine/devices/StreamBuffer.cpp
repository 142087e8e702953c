// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/StreamBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace hibiki {

// Passes audio from a writer to the audio thread through a ring of two halves, with one mutex over
// cursor, flags and events. Write counts bytes per half and marks full ones ready; Read enters a
// ready half, and Enter then takes back the other and queues an event for WaitEvent.
// StreamNotifyLogic turns that event and the cursors into the range to write next. The size is cut
// to whole frames in both halves: 1003 bytes with 4-byte frames become 1000.
StreamBuffer::StreamBuffer(uint32_t sizeBytes, uint32_t frameBytes)
    : frameBytes_(std::max<uint32_t>(frameBytes, 1)),
      size_(sizeBytes / (2 * frameBytes_) * (2 * frameBytes_)),
      half_(size_ / 2),
      data_(size_, 0) {}

bool StreamBuffer::Write(uint32_t offset, const uint8_t* src, uint32_t length) {
  // An offset below the size keeps the subtraction below from wrapping, and a length within the
  // size means the copy passes the end at most once. An empty buffer rejects every write.
  if (offset >= size_ || length > size_ || (length > 0 && src == nullptr)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const uint32_t first = std::min(length, size_ - offset);
  std::memcpy(data_.data() + offset, src, first);
  if (first < length) std::memcpy(data_.data(), src + first, length - first);
  // Count the bytes that went into each half; a half handed out for refilling
  // is ready again once it has received as many bytes as it holds.
  auto count = [&](uint32_t from, uint32_t n) {
    // With halves of 500 bytes, 300 bytes from offset 400 count as 100 for the first half and 200
    // for the second.
    const uint32_t inFirst = from < half_ ? std::min(n, half_ - from) : 0;
    written_[0] += inFirst;
    written_[1] += n - inFirst;
  };
  count(offset, first);
  count(0, length - first);
  for (int h = 0; h < 2; ++h)
    if (written_[h] >= half_ && half_ > 0) ready_[h] = true;
  readyChanged_.notify_all();
  return true;
}

// Leaves the ready flags and counts alone, so data written before playing starts is used.
void StreamBuffer::Play() {
  std::lock_guard<std::mutex> lock(mutex_);
  cursor_ = 0;
  entered_ = false;
  playing_ = true;
  readyChanged_.notify_all();
}

void StreamBuffer::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  playing_ = false;
  events_.push_back(StreamEvent::Stop);
  eventPosted_.notify_all();
  readyChanged_.notify_all();
}

bool StreamBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return playing_;
}

// The entered half keeps its ready flag while it plays. A second half filled before Play loses its
// flag here too, and must be written again before the cursor reaches it.
void StreamBuffer::Enter(int half) {
  ready_[1 - half] = false;
  written_[1 - half] = 0;
  events_.push_back(half == 0 ? StreamEvent::Start : StreamEvent::Middle);
  eventPosted_.notify_all();
}

uint32_t StreamBuffer::Read(uint8_t* dst, uint32_t bytes, std::chrono::milliseconds maxWait) {
  std::unique_lock<std::mutex> lock(mutex_);
  uint32_t done = 0;
  while (done < bytes && size_ > 0) {
    if (!playing_ || closed_) break;
    if (!entered_) {
      // At the end of the buffer the next half to enter is the first; the cursor
      // stays at the end until it may wrap.
      const int next = (cursor_ >= size_ || cursor_ < half_) ? 0 : 1;
      if (!ready_[next]) {
        // The wait releases the mutex so that Write can get in. The limit applies to each half
        // entered, so one Read may wait more than once.
        readyChanged_.wait_for(lock, maxWait, [&] { return ready_[next] || !playing_ || closed_; });
        if (!ready_[next] || !playing_ || closed_) break;
      }
      if (cursor_ >= size_) cursor_ = 0;
      Enter(next);
      entered_ = true;
    }
    const int h = cursor_ < half_ ? 0 : 1;
    const uint32_t end = h == 0 ? half_ : size_;
    const uint32_t n = std::min(bytes - done, end - cursor_);
    std::memcpy(dst + done, data_.data() + cursor_, n);
    cursor_ += n;
    done += n;
    // Only marks the half as finished; the next one is entered, and its event raised, when more
    // bytes are wanted.
    if (cursor_ == end) entered_ = false;
  }
  if (done < bytes) std::memset(dst + done, 0, bytes - done);
  return done;
}

void StreamBuffer::Cursors(uint32_t& play, uint32_t& write) const {
  std::lock_guard<std::mutex> lock(mutex_);
  play = cursor_;
  write = cursor_ < half_ ? half_ : 0;
}

bool StreamBuffer::WaitEvent(StreamEvent& event, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  eventPosted_.wait_for(lock, timeout, [&] { return !events_.empty() || closed_; });
  // Closing wins over queued events, which are then no longer delivered.
  if (closed_ || events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void StreamBuffer::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
  eventPosted_.notify_all();
  readyChanged_.notify_all();
}

std::optional<RefillRequest> StreamNotifyLogic::OnEvent(StreamEvent event, uint32_t size,
                                                        uint32_t play, uint32_t write,
                                                        std::string& trace) {
  const uint32_t half = size / 2;
  char line[160] = {};
  std::optional<RefillRequest> request;
  switch (event) {
    case StreamEvent::Start:
      std::snprintf(line, sizeof line,
                    "先頭位置にやってきた:HalfLen(%6d),ReadPos(%6d),WritePos(%6d),Flag(%d)",
                    static_cast<int>(half), static_cast<int>(play), static_cast<int>(write),
                    expectStart_ ? 1 : 0);
      // For a size of 1000, a Start with the cursor at 100 requests 500 bytes at offset 500; the
      // next Middle with the cursor at 600 requests 500 bytes at offset 0.
      if (half >= play && expectStart_) {
        request = RefillRequest{half, size - half};
        expectStart_ = false;
      }
      break;
    case StreamEvent::Middle:
      std::snprintf(line, sizeof line,
                    "中央位置にやってきた:HalfLen(%6d),ReadPos(%6d),WritePos(%6d)mFlag(%d)",
                    static_cast<int>(half), static_cast<int>(play), static_cast<int>(write),
                    expectStart_ ? 1 : 0);
      if (half <= play && !expectStart_) {
        request = RefillRequest{0, half};
        expectStart_ = true;
      }
      break;
    case StreamEvent::Stop:
      std::snprintf(line, sizeof line, "停止命令");
      // Play begins at offset 0 again, so the next event to accept is a Start.
      expectStart_ = true;
      break;
  }
  trace = line;
  return request;
}

}  // namespace hibiki
