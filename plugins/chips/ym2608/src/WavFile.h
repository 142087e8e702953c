// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the PCM WAV files that hold the rhythm sounds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hibiki::chips::opna {

struct WavSound {
  std::vector<int16_t> samples;  // mono, 16-bit (stereo files are averaged, 8-bit ones widened)
  uint32_t rateHz = 0;
};

// Parses a RIFF WAVE file of uncompressed 8- or 16-bit PCM, mono or stereo.
// On failure returns false with a short reason in *error.
bool ParseWav(std::span<const uint8_t> bytes, WavSound* sound, std::string* error);

}  // namespace hibiki::chips::opna
