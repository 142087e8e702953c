// SPDX-License-Identifier: GPL-3.0-or-later
#include "WavFile.h"

#include <cstring>

namespace hibiki::chips::opna {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  // The top byte is widened to unsigned first, so a value of 128 or more is not shifted into the
  // sign bit of an int.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

// Walks the chunks, skipping unknown ones, and returns at the first data chunk. *sound is left
// untouched until the format has been accepted.
bool ParseWav(std::span<const uint8_t> bytes, WavSound* sound, std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    *error = "not a RIFF WAVE file";
    return false;
  }
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t size = Le32(chunk + 4);
    // The loop condition guarantees the subtraction cannot go below zero, whereas adding the size
    // to the position might overflow where size_t is 32 bits.
    if (size > bytes.size() - pos - 8) {
      *error = "chunk runs past the end of the file";
      return false;
    }
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below end at byte 16.
      if (size < 16) {
        *error = "format chunk too short";
        return false;
      }
      format = Le16(body);
      channels = Le16(body + 2);
      rate = Le32(body + 4);
      bits = Le16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        *error = "data before the format chunk";
        return false;
      }
      if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
          rate == 0) {
        *error = "not 8- or 16-bit PCM in one or two channels";
        return false;
      }
      const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
      // The checks above limit a frame to 1, 2 or 4 bytes; an incomplete last frame is dropped.
      const size_t frames = size / frameBytes;
      sound->samples.resize(frames);
      for (size_t f = 0; f < frames; ++f) {
        int32_t sum = 0;
        for (size_t c = 0; c < channels; ++c) {
          const uint8_t* s = body + f * frameBytes + c * (bits / 8);
          // 8-bit WAV samples are unsigned around 128: 0 becomes -32768 and 255 becomes 32512.
          sum += bits == 16 ? static_cast<int16_t>(Le16(s)) : (s[0] - 128) * 256;
        }
        sound->samples[f] = static_cast<int16_t>(sum / channels);
      }
      sound->rateHz = rate;
      return true;
    }
    // Chunks are padded to an even length, so a size of 5 advances by 14 bytes.
    pos += 8 + size + (size & 1);
  }
  *error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

}  // namespace hibiki::chips::opna
