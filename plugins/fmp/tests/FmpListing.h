// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Songs for the tests, written as fmpasm listings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FmpAssembler.h"
#include "fmp/FmpDriver.h"

namespace hibiki::fmp::testing {

// A sine voice: operator 1 alone (algorithm 7, the other carriers at TL 127).
inline constexpr const char* kSineVoice =
    ".voice 01 01 01 01  00 7F 7F 7F  1F 1F 1F 1F  00 00 00 00  00 00 00 00  0F 0F 0F 0F  07\n";

inline std::vector<uint8_t> Assemble(const std::string& listing) {
  std::vector<uint8_t> song;
  std::string error;
  EXPECT_TRUE(fmpasm::Assemble(listing, &song, &error)) << error;
  return song;
}

// Loads and starts a listing.
inline void Play(Driver& driver, const std::string& listing) {
  std::string error;
  ASSERT_TRUE(driver.Load(Assemble(listing), &error)) << error;
  driver.Start();
}

// Frequency of the left channel: rising crossings of its mean per second.
inline double MeasureHz(const std::vector<int16_t>& stereo, size_t from, size_t frames,
                        double rate) {
  double mean = 0;
  for (size_t i = from; i < from + frames; ++i) mean += stereo[2 * i];
  mean /= static_cast<double>(frames);
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t i = from + 1; i < from + frames; ++i) {
    if (stereo[2 * (i - 1)] < mean && stereo[2 * i] >= mean) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * rate / static_cast<double>(last - first);
}

inline std::vector<int16_t> RenderFrames(Driver& driver, size_t frames) {
  std::vector<int16_t> pcm(frames * 2);
  driver.Render(pcm.data(), frames);
  return pcm;
}

}  // namespace hibiki::fmp::testing
