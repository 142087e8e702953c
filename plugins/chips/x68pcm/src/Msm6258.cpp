// SPDX-License-Identifier: GPL-3.0-or-later
#include "x68pcm/Msm6258.h"

#include <algorithm>

namespace hibiki::chips {

// Decodes ADPCM bytes to samples and plays one ADPCM voice by forwarding to a PcmVoice. Decode
// writes two samples per byte and keeps predictor and step index in the caller's state, so a
// stream can be split between calls. Playback does not pass through it: the voice decodes with its
// own state.
void Msm6258::Decode(AdpcmState& state, const uint8_t* data, size_t bytes, int16_t* out) {
  for (size_t i = 0; i < bytes; ++i) {
    out[2 * i] = DecodeNibble(state, data[i] & 15);
    out[2 * i + 1] = DecodeNibble(state, data[i] >> 4);
  }
}

double Msm6258::RateHz(int rateIndex) {
  return PcmVoice::SourceRateHz(PcmFormat::Adpcm, rateIndex);
}

Msm6258::Msm6258(uint32_t outputRate) : outputRate_(outputRate == 0 ? 62500 : outputRate) {}

void Msm6258::Reset() { voice_.Stop(); }

void Msm6258::SetInterpolation(int mode) { interpolation_ = std::clamp(mode, 0, 2); }

void Msm6258::Play(const uint8_t* data, size_t bytes, int rateIndex, int pan) {
  // The chip has no volume setting here, so level 8 (gain 4096 in Q12) is fixed.
  voice_.Start(data, bytes, PcmFormat::Adpcm, rateIndex, PcmVoice::kUnityVolume, pan, outputRate_);
}

void Msm6258::Stop() { voice_.Stop(); }
void Msm6258::SetPan(int pan) { voice_.SetPan(pan); }
void Msm6258::SetRate(int rateIndex) { voice_.SetRate(rateIndex, outputRate_); }
bool Msm6258::IsPlaying() const { return voice_.IsPlaying(); }
void Msm6258::Mix(int32_t* acc, size_t frames) { voice_.Mix(acc, frames, interpolation_); }

}  // namespace hibiki::chips
