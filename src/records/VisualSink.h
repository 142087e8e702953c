// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the renderer hands every rendered sub-block for the display, and where
// the adapters report notes starting and ending. The visualiser implements it;
// until one is attached, TNullVisualSink records nothing.

#include <cstddef>
#include <cstdint>

namespace hibiki {

class IVisualSink {
 public:
  virtual ~IVisualSink() = default;

  // One snapshot for frames first .. first + count - 1 of the block, stamped timeMs.
  // idle: nothing was generated; suppressed: take the snapshot but fill no data.
  virtual void Update(uint32_t timeMs, int32_t driverMode, bool idle, bool suppressed,
                      int fftThinning, const int16_t* block, size_t capacity, size_t firstFrame,
                      size_t frameCount) = 0;
  // Samples that only feed the spectrum history (no snapshot).
  virtual void FeedSpectrum(const int16_t* block, size_t capacity, size_t firstFrame,
                            size_t frameCount) = 0;
  virtual void KeyOn(int channel, int velocity) = 0;
  virtual void KeyOff(int channel) = 0;
};

class TNullVisualSink final : public IVisualSink {
 public:
  void Update(uint32_t, int32_t, bool, bool, int, const int16_t*, size_t, size_t, size_t) override {
  }
  void FeedSpectrum(const int16_t*, size_t, size_t, size_t) override {}
  void KeyOn(int, int) override {}
  void KeyOff(int) override {}
};

}  // namespace hibiki
