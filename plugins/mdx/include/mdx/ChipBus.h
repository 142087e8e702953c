// SPDX-License-Identifier: GPL-3.0-or-later
// What the MDX sequencer drives: the OPM registers and the PCM8 voices.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hibiki::mdx {

enum class SampleFormat { Adpcm, Pcm16, Pcm8 };

class ChipBus {
 public:
  virtual ~ChipBus() = default;
  virtual void WriteOpm(uint8_t reg, uint8_t value) = 0;
  // voice 0 = channel P, 1..7 = Q..W. rate 0..4 = 3.9 .. 15.6 kHz, volume 0..15, pan 0..3.
  virtual void PcmPlay(int voice, const uint8_t* data, size_t bytes, SampleFormat fmt, int rate,
                       int volume, int pan) = 0;
  virtual void PcmStop(int voice) = 0;
  virtual void PcmVolume(int voice, int volume) = 0;
  virtual void PcmPan(int voice, int pan) = 0;
};

}  // namespace hibiki::mdx
