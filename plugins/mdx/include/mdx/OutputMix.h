// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace hibiki::mdx {

// The player's last step: FM plus PCM scaled by pcmGain, times gain, rounded
// to 16 bits (halves away from zero, clamped).
int16_t RoundToSample(double s);

// One stereo frame of the mix, the reference for MixFrames.
inline int16_t MixSample(int16_t fm, int32_t pcm, double pcmGain, double gain) {
  return RoundToSample((fm + pcm * pcmGain) * gain);
}

// MixSample over `frames` interleaved stereo frames at a steady gain; with
// SSE2 a frame at a time in vector registers, to the same bits.
void MixFrames(const int16_t* fm, const int32_t* pcm, size_t frames, double pcmGain, double gain,
               int16_t* out);

}  // namespace hibiki::mdx
