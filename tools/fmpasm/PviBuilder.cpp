// SPDX-License-Identifier: GPL-3.0-or-later
#include "PviBuilder.h"

#include <cstdlib>
#include <cstring>

#include "DrumSynth.h"
#include "pcm/YamahaAdpcm.h"

namespace hibiki::fmpasm {

// Codes 16-bit samples as 4-bit ADPCM by running the decoder itself on trial copies, and packs the
// drum kit into one bank with that coder. The real decoder state moves on only by the winning
// nibble, so the coder works from the same values as playback and does not drift from it. Each
// drum becomes padded 32-byte blocks behind a 0x210-byte header that holds its block range.
std::vector<uint8_t> EncodeYamahaAdpcm(std::span<const int16_t> samples) {
  chips::pcm::YamahaAdpcmDecoder state;
  std::vector<uint8_t> out((samples.size() + 1) / 2, 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    uint8_t best = 0;
    int32_t bestError = INT32_MAX;
    for (uint8_t nibble = 0; nibble < 16; ++nibble) {
      chips::pcm::YamahaAdpcmDecoder trial = state;
      const int32_t error = std::abs(trial.Decode(nibble) - samples[i]);
      if (error < bestError) {
        bestError = error;
        best = nibble;
      }
    }
    state.Decode(best);
    out[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? best << 4 : best);
  }
  return out;
}

std::vector<uint8_t> BuildDrumPvi() {
  std::vector<uint8_t> bank(0x210, 0);
  std::memcpy(bank.data(), "PVI2", 4);
  bank[0x08] = 0xBA;
  bank[0x09] = 0x49;
  bank[0x0B] = 1;
  const auto kit = pdx::MakeDrumKit();
  // The header has room for 128 four-byte entries: 0x10 + 128 * 4 = 0x210.
  for (size_t i = 0; i < kit.size() && i < 128; ++i) {
    std::vector<int16_t> wide(kit[i].samples.size());
    for (size_t k = 0; k < wide.size(); ++k) wide[k] = static_cast<int16_t>(kit[i].samples[k] * 16);
    std::vector<uint8_t> coded = EncodeYamahaAdpcm(wide);
    coded.resize((coded.size() + 31) / 32 * 32, 0x80);  // 0x80: no change, keeps the tail silent
    // Both are block numbers and stop is inclusive: 64 coded bytes at the front give start 0, stop
    // 1.
    const size_t start = (bank.size() - 0x210) / 32, stop = start + coded.size() / 32 - 1;
    bank[0x10 + 4 * i] = static_cast<uint8_t>(start);
    bank[0x11 + 4 * i] = static_cast<uint8_t>(start >> 8);
    bank[0x12 + 4 * i] = static_cast<uint8_t>(stop);
    bank[0x13 + 4 * i] = static_cast<uint8_t>(stop >> 8);
    bank.insert(bank.end(), coded.begin(), coded.end());
  }
  return bank;
}

}  // namespace hibiki::fmpasm
