// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loop rule shared by playback and rendering to files: once the song has
// looped loopMax times, it is faded out (or stopped).

#include <cstdint>

#include "records/PlayStatus.h"

namespace hibiki {

// True when a playing song that is not yet fading has reached loopMax loops.
inline bool LoopLimitReached(const TPlayStatus& status, int32_t loopMax) {
  return !status.Stopped && !status.FadeStarted && status.LoopCount >= loopMax;
}

}  // namespace hibiki
