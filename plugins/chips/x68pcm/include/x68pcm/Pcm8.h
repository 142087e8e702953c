// SPDX-License-Identifier: GPL-3.0-or-later
// PCM8-style mixing of eight sample voices (ADPCM, 16-bit and 8-bit PCM),
// each with its own rate, volume and pan, resampled to the OPM's output rate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "x68pcm/PcmVoice.h"

namespace hibiki::chips {

class Pcm8 {
 public:
  static constexpr int kVoices = 8;
  explicit Pcm8(uint32_t outputRate = 62500);
  void Reset();
  // 0 = silent, 1 = nearest, 2 = linear resampling to the output rate
  void SetInterpolation(int mode);
  // data stays owned by the caller and must outlive the note. rateIndex 0..4 =
  // 3.9, 5.2, 7.8, 10.4, 15.6 kHz (ADPCM clock/divider of the MSM6258); for PCM
  // formats 5 = 16 kHz, 6 = 22.05 kHz as PCM8 allows. volume 0..15 (PCM8's 16 levels,
  // 8 = the MSM6258's plain level), pan 0 off, 1 left, 2 right, 3 both.
  void Play(int voice, const uint8_t* data, size_t bytes, PcmFormat fmt, int rateIndex, int volume,
            int pan);
  void Stop(int voice);
  void SetVolume(int voice, int volume);
  void SetPan(int voice, int pan);
  void SetRate(int voice, int rateIndex);
  bool IsPlaying(int voice) const;
  void Mix(int32_t* stereoAccumulator, size_t frames);  // ADDS frames at the output rate

 private:
  static bool Valid(int voice) { return voice >= 0 && voice < kVoices; }

  uint32_t outputRate_;
  int interpolation_ = 2;
  std::array<PcmVoice, kVoices> voices_{};
};

}  // namespace hibiki::chips
