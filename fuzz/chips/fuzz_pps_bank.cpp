// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a PPS bank (PPSDRV's 4-bit SSG samples): parsed, and when it loads,
// its first samples played a little at a few rates with both interpolations.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc98pcm/PcmBanks.h"
#include "pc98pcm/PpsPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hibiki::chips::pc98pcm;
  const std::span<const uint8_t> file(data, size);
  PcmBank bank;
  std::string error;
  (void)ParsePps(file, &bank, &error);
  PpsPlayer player;
  if (!player.LoadBank(file, &error)) return 0;
  static std::vector<int32_t> mix(2 * 512);
  const size_t count = std::min<size_t>(player.Bank().samples.size(), 4);
  for (size_t s = 0; s < count; ++s) {
    player.SetInterpolation(s % 2 ? hibiki::chips::pcm::Interpolation::Linear
                                  : hibiki::chips::pcm::Interpolation::Nearest);
    for (double rate : {0.0, 1.0, 16000.0, 1.0e7}) {
      player.Play(static_cast<int>(s), static_cast<int>(s * 5) % 16, rate);
      std::fill(mix.begin(), mix.end(), 0);  // Mix adds to what is there, as a mixer's block does
      player.Mix(mix.data(), 512);
    }
    player.Stop();
  }
  return 0;
}
