// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renders the same SPC image with our audio unit and with libgme (a separate
// SPC emulator used only here, as a reference) at 32000 Hz and measures how far
// apart they are.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hibiki::spc::oracle {

struct Comparison {
  double serDb = 0;   // signal-to-error ratio of ours against the reference
  int lag = 0;        // our output shifted by this many samples matches best
  double refRms = 0;  // level of the reference
};

// libgme scales SPC output by 358/256 (its fixed pre-gain); ours is compared
// after the same scaling.
inline constexpr double kReferenceGain = 358.0 / 256.0;

// Voices whose bit is set in muteMask are left out of the mix (both emulators
// keep running them).
std::vector<int16_t> RenderOurs(const std::vector<uint8_t>& image, int frames,
                                uint8_t muteMask = 0);
std::vector<int16_t> RenderReference(const std::vector<uint8_t>& image, int frames,
                                     uint8_t muteMask = 0);
// Best match within +-maxLag samples over [skip, frames).
Comparison Compare(const std::vector<int16_t>& ours, const std::vector<int16_t>& ref, int skip,
                   int maxLag);
// Each whole span of framesPerSpan frames compared on its own, without shifting.
std::vector<Comparison> CompareSpans(const std::vector<int16_t>& ours,
                                     const std::vector<int16_t>& ref, size_t framesPerSpan);
// Each whole second compared on its own, without shifting.
std::vector<Comparison> CompareSeconds(const std::vector<int16_t>& ours,
                                       const std::vector<int16_t>& ref);

}  // namespace hibiki::spc::oracle
