// SPDX-License-Identifier: GPL-3.0-or-later
// .PVI and .PPC: Yamaha ADPCM in 32-byte blocks.
#include <cstring>
#include <string>
#include <utility>

#include "ByteReader.h"
#include "pc98pcm/PcmBanks.h"
#include "pcm/YamahaAdpcm.h"

namespace hibiki::chips::pc98pcm {
namespace {

// Parses two ADPCM bank formats whose tables give each sample a start and an inclusive stop in
// 32-byte blocks. ParsePvi() can produce decoded samples, a memory image or both, while ParsePpc()
// produces only the image. Both build their results in locals and move them out after the last
// check, so a refused file leaves the caller's objects unchanged.
constexpr size_t kBlockBytes = 32;
constexpr size_t kAdpcmMemoryBytes = 256 * 1024;

// Each byte holds two nibbles and so gives two samples. The decoder carries state from nibble to
// nibble, so every sample gets a new one and is decoded in order from its start.
std::vector<int16_t> DecodeAdpcm(std::span<const uint8_t> bytes) {
  pcm::YamahaAdpcmDecoder decoder;
  std::vector<int16_t> out(bytes.size() * 2);
  for (uint32_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(decoder.Decode(pcm::AdpcmNibble(bytes.data(), i)));
  return out;
}

}  // namespace

bool ParsePvi(std::span<const uint8_t> file, PcmBank* bank, AdpcmImage* image, std::string* error) {
  constexpr size_t kHeader = 0x210, kEntries = 128;
  if (file.size() < kHeader || std::memcmp(file.data(), "PVI2", 4) != 0) {
    *error = file.size() < kHeader && file.size() >= 4 && std::memcmp(file.data(), "PVI2", 4) == 0
                 ? "PVI header truncated"
                 : "not a PVI bank";
    return false;
  }
  const uint16_t deltaN = Le16(file, 0x08);
  // A stored delta-N of 0 falls back to 0x49BA, which AdpcmRateHz() turns into 15974 Hz.
  const uint32_t rate = AdpcmRateHz(deltaN ? deltaN : 0x49BA);
  const std::span<const uint8_t> data = file.subspan(kHeader);
  PcmBank parsed;
  AdpcmImage img;
  parsed.samples.resize(kEntries);
  img.addresses.resize(kEntries);
  for (size_t i = 0; i < kEntries; ++i) {
    const uint16_t start = Le16(file, 0x10 + 4 * i), stop = Le16(file, 0x12 + 4 * i);
    if (start == 0 && stop == 0) continue;
    // The stop block is included: start 2 and stop 3 give bytes 64 to 128, which decode to 128
    // samples.
    const size_t from = start * kBlockBytes, to = (stop + size_t{1}) * kBlockBytes;
    if (stop < start || to > data.size()) {
      *error = "PVI sample " + std::to_string(i) + " runs past the end of the file";
      return false;
    }
    parsed.samples[i].data = DecodeAdpcm(data.subspan(from, to - from));
    parsed.samples[i].rateHz = rate;
    img.addresses[i] = {start, stop};
  }
  if (data.size() > kAdpcmMemoryBytes) {
    *error = "PVI data larger than the ADPCM memory";
    return false;
  }
  img.byteAddress = 0;
  img.bytes.assign(data.begin(), data.end());
  // Either output may be null when the caller wants only the other.
  if (bank) *bank = std::move(parsed);
  if (image) *image = std::move(img);
  return true;
}

bool ParsePpc(std::span<const uint8_t> file, AdpcmImage* image, std::string* error) {
  static constexpr char kMagic[] = "ADPCM DATA for  PMD ver.4.4-  ";
  constexpr size_t kMagicBytes = sizeof(kMagic) - 1, kHeader = 0x420, kEntries = 256;
  constexpr uint16_t kFirstAddress = 0x26;  // where PMD puts the bank in the ADPCM memory
  if (file.size() < kMagicBytes || std::memcmp(file.data(), kMagic, kMagicBytes) != 0) {
    *error = "not a PPC bank";
    return false;
  }
  if (file.size() < kHeader) {
    *error = "PPC header truncated";
    return false;
  }
  const std::span<const uint8_t> data = file.subspan(kHeader);
  // The bank does not start at address 0, so the 0x26 blocks (1216 bytes) before it reduce the
  // room for data.
  if (data.size() > kAdpcmMemoryBytes - kFirstAddress * kBlockBytes) {
    *error = "PPC data larger than the ADPCM memory";
    return false;
  }
  AdpcmImage img;
  img.addresses.resize(kEntries);
  for (size_t i = 0; i < kEntries; ++i) {
    const uint16_t start = Le16(file, 0x20 + 4 * i), stop = Le16(file, 0x22 + 4 * i);
    if (start == 0 && stop == 0) continue;
    // Addresses count from the start of the ADPCM memory, not of the file's data. The first two
    // tests must come first: they ensure stop is at least kFirstAddress, so the unsigned
    // subtraction cannot wrap. Start 0x26 and stop 0x27 need 2 * 32 = 64 bytes.
    if (start < kFirstAddress || stop < start ||
        (stop + size_t{1} - kFirstAddress) * kBlockBytes > data.size()) {
      *error = "PPC sample " + std::to_string(i) + " lies outside the file's data";
      return false;
    }
    img.addresses[i] = {start, stop};
  }
  img.byteAddress = kFirstAddress * kBlockBytes;
  img.bytes.assign(data.begin(), data.end());
  *image = std::move(img);
  return true;
}

}  // namespace hibiki::chips::pc98pcm
