// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the renderer puts its samples: a file writer of one format (WAV, FLAC,
// Ogg Opus through libsndfile) or a test's buffer.

#include <cstddef>
#include <cstdint>

#include "loudness/Loudness.h"

namespace hibiki {

class IPcmWriter {
 public:
  virtual ~IPcmWriter() = default;
  // Interleaved 16-bit stereo frames; false on a write error.
  virtual bool Write(const int16_t* samples, size_t frames) = 0;
  // The song's loudness, once the audio is written and before Close: a format
  // with fields for it tags it (ReplayGain). Ignored by the others.
  virtual void SetLoudness(const TLoudness& /*loudness*/) {}
  // Completes the file (its header last); false on a write error.
  virtual bool Close() = 0;
};

}  // namespace hibiki
