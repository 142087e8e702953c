// SPDX-License-Identifier: GPL-3.0-or-later
// Sample banks of the PC-98 PCM drivers: PPZ8's .PVI (Yamaha ADPCM) and
// .PZI (8-bit PCM), P86DRV's .P86, PPSDRV's .PPS (4-bit SSG samples) and
// PMD's .PPC (ADPCM for the YM2608's sample memory). Parsers check every
// size and offset against the file and refuse what does not fit.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace hibiki::chips::pc98pcm {

// One sample of a bank, decoded to 16-bit mono.
struct PcmSample {
  std::vector<int16_t> data;
  uint32_t rateHz = 0;  // the rate it plays at its original pitch
  int64_t loopStart =
      -1;  // sample indexes of a loop [loopStart, loopEnd); -1 when it does not loop
  int64_t loopEnd = -1;
  uint8_t pitch = 0, volume = 0;  // PPS only: the values stored with the sample
  bool Empty() const { return data.empty(); }
};

struct PcmBank {
  std::vector<PcmSample> samples;  // indexed by sample number; empty entries stay empty
};

// An image for the YM2608's ADPCM memory: `bytes` belong at `byteAddress`.
struct AdpcmImage {
  uint32_t byteAddress = 0;
  std::vector<uint8_t> bytes;
  // Start and stop address (32-byte units, stop inclusive) per sample; 0/0 = empty.
  std::vector<std::pair<uint16_t, uint16_t>> addresses;
};

// Each parser returns false with a short reason in *error when the file is refused.
bool ParsePvi(std::span<const uint8_t> file, PcmBank* bank, AdpcmImage* image, std::string* error);
bool ParsePzi(std::span<const uint8_t> file, PcmBank* bank, std::string* error);
bool ParseP86(std::span<const uint8_t> file, PcmBank* bank, std::string* error);
bool ParsePps(std::span<const uint8_t> file, PcmBank* bank, std::string* error);
bool ParsePpc(std::span<const uint8_t> file, AdpcmImage* image, std::string* error);

// A PPZ8 bank from either a .PVI or a .PZI file, told apart by their headers.
bool ParsePpzBank(std::span<const uint8_t> file, PcmBank* bank, std::string* error);

// The rate of ADPCM played at delta-N `deltaN` on a YM2608 at 7.9872 MHz.
constexpr uint32_t AdpcmRateHz(uint16_t deltaN) {
  return static_cast<uint32_t>((7987200ull * deltaN / 144 + 32768) / 65536);
}

}  // namespace hibiki::chips::pc98pcm
