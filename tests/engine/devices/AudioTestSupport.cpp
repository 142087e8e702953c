// SPDX-License-Identifier: GPL-3.0-or-later
#include "AudioTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace hibiki::audiotest {

// Supports device tests with scratch storage and a self-checking audio signal. Fill writes a
// counter that a later recording can be tested against, and CheckContinuity walks the recorded
// frames to find where the count breaks. The two share only the frame layout and the 0x5555 mask,
// so a change to either side must be made in both.
TempFolder::TempFolder(const std::string& tag) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("hibiki-" + tag + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern + "/";
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void CountingSignal::Fill(int16_t* interleaved, uint32_t frames) {
  // next_ carries over between calls, so consecutive blocks of any size form one unbroken count.
  for (uint32_t i = 0; i < frames; ++i, ++next_) {
    const auto left = static_cast<uint16_t>(next_);
    interleaved[2 * i] = static_cast<int16_t>(left);
    interleaved[2 * i + 1] = static_cast<int16_t>(left ^ 0x5555);
  }
}

ContinuityResult CheckContinuity(const std::vector<int16_t>& stereo, uint64_t minFrames) {
  ContinuityResult r;
  const uint64_t frames = stereo.size() / 2;
  auto isSignal = [&](uint64_t f) {
    const auto l = static_cast<uint16_t>(stereo[2 * f]);
    const auto rr = static_cast<uint16_t>(stereo[2 * f + 1]);
    return static_cast<uint16_t>(l ^ 0x5555) == rr;
  };
  auto isSilent = [&](uint64_t f) { return stereo[2 * f] == 0 && stereo[2 * f + 1] == 0; };
  uint64_t f = 0;
  while (f < frames && isSilent(f)) ++f;
  if (f == frames) {
    r.problem = "no signal in the recording";
    return r;
  }
  r.firstSignalFrame = f;
  // Counting starts from whatever value arrives first, so frames lost before it go unnoticed. The
  // 16-bit type wraps 65535 to 0 just as the signal does.
  auto expected = static_cast<uint16_t>(stereo[2 * f]);
  for (; f < frames; ++f, ++expected) {
    if (!isSignal(f) || static_cast<uint16_t>(stereo[2 * f]) != expected) {
      // Silence to the end of the recording is the stop, not a gap.
      uint64_t g = f;
      while (g < frames && isSilent(g)) ++g;
      // Silence followed by more sound falls through and is reported at f, where the gap began.
      if (g == frames) break;
      r.problem = "frame " + std::to_string(f) + ": expected " + std::to_string(expected) +
                  ", got (" + std::to_string(stereo[2 * f]) + ", " +
                  std::to_string(stereo[2 * f + 1]) + ")";
      return r;
    }
    ++r.checkedFrames;
  }
  if (r.checkedFrames < minFrames) {
    r.problem = "only " + std::to_string(r.checkedFrames) + " signal frames";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace hibiki::audiotest
