// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the renderer puts its samples: a file writer of one format (WAV, FLAC,
// Ogg Opus through libsndfile) or a test's buffer.

#include <cstddef>
#include <cstdint>

namespace hibiki {

class IPcmWriter {
 public:
  virtual ~IPcmWriter() = default;
  // Interleaved 16-bit stereo frames; false on a write error.
  virtual bool Write(const int16_t* samples, size_t frames) = 0;
  // Completes the file (its header last); false on a write error.
  virtual bool Close() = 0;
};

}  // namespace hibiki
