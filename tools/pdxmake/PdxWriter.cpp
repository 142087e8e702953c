// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdxWriter.h"

#include "AdpcmEncoder.h"
#include "DrumSynth.h"

namespace hibiki::pdx {

// Lays out a bank by reserving a zeroed table and then, sample by sample, filling in a table slot
// and appending the data. BuildDrumPdx feeds it the synthesised kit after ADPCM encoding, so kit
// order becomes slot order.
std::vector<uint8_t> BuildPdx(const std::vector<std::vector<uint8_t>>& samples) {
  constexpr size_t kEntries = 96;
  std::vector<uint8_t> out(kEntries * 8, 0);
  // Samples past the 96th are dropped; unused slots stay zero.
  for (size_t n = 0; n < samples.size() && n < kEntries; ++n) {
    // Taken before the append, so it is where this sample will start: 768 for the first, stored as
    // 00 00 03 00.
    const auto off = static_cast<uint32_t>(out.size());
    const auto len = static_cast<uint32_t>(samples[n].size());
    for (int i = 0; i < 4; ++i) {
      out[n * 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(off >> (24 - 8 * i));
      out[n * 8 + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(len >> (24 - 8 * i));
    }
    out.insert(out.end(), samples[n].begin(), samples[n].end());
  }
  return out;
}

std::vector<uint8_t> BuildDrumPdx() {
  std::vector<std::vector<uint8_t>> encoded;
  for (const auto& d : MakeDrumKit()) encoded.push_back(EncodeAdpcm(d.samples));
  return BuildPdx(encoded);
}

}  // namespace hibiki::pdx
