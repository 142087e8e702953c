// SPDX-License-Identifier: GPL-3.0-or-later
// The render loop of the chips' golden tests: a scripted run of register
// writes and renders of random lengths, fingerprinted as it goes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fm/OutputHash.h"

namespace hibiki::chips::testing {

struct ScriptedRunResult {
  uint64_t hash = 0;
  size_t sounding = 0;  // samples (both sides counted) that were not 0
};

// Before each render, up to `maxWrites - 1` calls of `write()`; then
// `render(stereo, frames)` of 1 to 5000 frames, whose samples and `status()`
// go into the fingerprint, until `frames` are rendered.
template <class Write, class Render, class Status>
ScriptedRunResult HashScriptedRun(ScriptRandom& rng, size_t frames, uint32_t maxWrites,
                                  Write&& write, Render&& render, Status&& status) {
  OutputHash hash;
  std::vector<int16_t> buffer;
  ScriptedRunResult result;
  for (size_t done = 0; done < frames;) {
    const int writes = static_cast<int>(rng.Below(maxWrites));
    for (int i = 0; i < writes; ++i) write();
    const size_t n = std::min<size_t>(frames - done, 1 + rng.Below(rng.Chance(20) ? 5000 : 700));
    buffer.resize(2 * n);
    render(buffer.data(), n);
    hash.Add(buffer);
    hash.Add(status());
    result.sounding += static_cast<size_t>(
        std::count_if(buffer.begin(), buffer.end(), [](int16_t s) { return s != 0; }));
    done += n;
  }
  result.hash = hash.Value();
  return result;
}

}  // namespace hibiki::chips::testing
