// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the real-device tests: a temporary folder, the counting test signal
// and the continuity check of a captured recording.

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki::audiotest {

// A fresh folder under the system's temporary folder, removed by the destructor.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }  // with a trailing '/'

 private:
  std::string path_;
};

// The test signal: frame k carries left = k (mod 2^16) and right = left ^ 0x5555,
// so a silent frame (0, 0) never passes as signal.
class CountingSignal {
 public:
  void Fill(int16_t* interleaved, uint32_t frames);
  uint64_t Frames() const { return next_; }

 private:
  uint64_t next_ = 0;
};

struct ContinuityResult {
  bool ok = false;
  uint64_t firstSignalFrame = 0;  // index of the first signal frame in the recording
  uint64_t checkedFrames = 0;     // consecutive signal frames from there
  std::string problem;            // what broke the sequence, if anything
};

// Checks a recording of interleaved stereo frames: after leading silence the
// signal runs without gap, repeat or reordering for at least minFrames frames
// (trailing frames after the last signal frame are ignored when they are silent).
ContinuityResult CheckContinuity(const std::vector<int16_t>& stereo, uint64_t minFrames);

}  // namespace hibiki::audiotest
