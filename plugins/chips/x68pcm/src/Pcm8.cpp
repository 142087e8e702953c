// SPDX-License-Identifier: GPL-3.0-or-later
#include "x68pcm/Pcm8.h"

#include <algorithm>

namespace hibiki::chips {

// Routes calls to eight voices and sums their output. A voice number outside 0..7 is ignored, and
// IsPlaying answers false for it. The output rate, 62500 if given as 0, is fixed here and reaches
// a voice through Play and SetRate, which derive its step from it. Interpolation is shared and
// read on each Mix, so a change also affects notes already sounding.
Pcm8::Pcm8(uint32_t outputRate) : outputRate_(outputRate == 0 ? 62500 : outputRate) {}

void Pcm8::Reset() {
  for (PcmVoice& v : voices_) v.Stop();
}

void Pcm8::SetInterpolation(int mode) { interpolation_ = std::clamp(mode, 0, 2); }

void Pcm8::Play(int voice, const uint8_t* data, size_t bytes, PcmFormat fmt, int rateIndex,
                int volume, int pan) {
  if (Valid(voice))
    voices_[static_cast<size_t>(voice)].Start(data, bytes, fmt, rateIndex, volume, pan,
                                              outputRate_);
}

void Pcm8::Stop(int voice) {
  if (Valid(voice)) voices_[static_cast<size_t>(voice)].Stop();
}

void Pcm8::SetVolume(int voice, int volume) {
  if (Valid(voice)) voices_[static_cast<size_t>(voice)].SetVolume(volume);
}

void Pcm8::SetPan(int voice, int pan) {
  if (Valid(voice)) voices_[static_cast<size_t>(voice)].SetPan(pan);
}

void Pcm8::SetRate(int voice, int rateIndex) {
  if (Valid(voice)) voices_[static_cast<size_t>(voice)].SetRate(rateIndex, outputRate_);
}

bool Pcm8::IsPlaying(int voice) const {
  return Valid(voice) && voices_[static_cast<size_t>(voice)].IsPlaying();
}

// Stopped voices are skipped; acc keeps what it held, plus the sum.
void Pcm8::Mix(int32_t* acc, size_t frames) {
  for (PcmVoice& v : voices_)
    if (v.IsPlaying()) v.Mix(acc, frames, interpolation_);
}

}  // namespace hibiki::chips
