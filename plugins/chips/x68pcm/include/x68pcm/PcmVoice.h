// SPDX-License-Identifier: GPL-3.0-or-later
// One sample voice of the X68000's PCM mixing: reads ADPCM, 16-bit or 8-bit
// PCM from caller-owned memory and adds it, resampled, to a stereo mix.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hibiki::chips {

enum class PcmFormat { Adpcm, Pcm16, Pcm8 };

class PcmVoice {
 public:
  static constexpr int kRateIndexes = 7;  // 0..4 ADPCM clock dividers, 5 = 16 kHz, 6 = 22.05 kHz
  static constexpr int kVolumeLevels = 16;
  static constexpr int kUnityVolume = 8;

  // Source rate of a rate index for a format (ADPCM stops at 15.6 kHz).
  static double SourceRateHz(PcmFormat fmt, int rateIndex);

  void Start(const uint8_t* data, size_t bytes, PcmFormat fmt, int rateIndex, int volume, int pan,
             uint32_t outputRate);
  void Stop();
  void SetVolume(int volume);
  void SetPan(int pan);
  void SetRate(int rateIndex, uint32_t outputRate);
  bool IsPlaying() const { return playing_; }
  // Adds frames; interpolation 0 = silent (time still runs), 1 = nearest, 2 = linear.
  void Mix(int32_t* stereoAccumulator, size_t frames, int interpolation);

 private:
  // Output frames mixed per pass, and the source samples one pass may need:
  // SetRate keeps the step at 4 source samples per frame or less.
  static constexpr size_t kPassFrames = 256;
  static constexpr size_t kPassSamples = 4 * kPassFrames + 3;

  // Decodes `count` further source samples into `out` (the caller keeps within the data).
  void Decode(int32_t* out, size_t count);

  const uint8_t* data_ = nullptr;
  size_t bytes_ = 0;
  size_t samples_ = 0;   // source samples in the data
  size_t decoded_ = 0;   // source samples read so far
  size_t position_ = 0;  // source index of current_
  PcmFormat format_ = PcmFormat::Adpcm;
  int32_t predictor_ = 0, stepIndex_ = 0;  // ADPCM decoder
  int32_t current_ = 0, next_ = 0;  // the two source samples around the output time (16-bit scale)
  uint32_t fraction_ = 0;           // position between current_ and next_, 32 fraction bits
  uint64_t step_ = 0;               // source samples per output sample, 32 fraction bits
  int32_t gain_ = 0;                // Q12
  bool left_ = false, right_ = false;
  bool playing_ = false;
};

}  // namespace hibiki::chips
