// SPDX-License-Identifier: GPL-3.0-or-later
// .PZI, .P86 and .PPS: plain PCM banks.
#include "pc98pcm/PcmBanks.h"

#include <cstring>
#include <string>
#include <utility>

#include "ByteReader.h"

namespace hibiki::chips::pc98pcm {

// Turns bank files into numbered lists of 16-bit samples. The parsers check the header size, then
// each used entry's range, and fill a local bank that is moved to the caller only on success, so a
// refused file sets the error text and leaves the caller's bank as it was. Unused entries keep
// their place as empty samples, so sample numbers match the file.
bool ParsePzi(std::span<const uint8_t> file, PcmBank* bank, std::string* error) {
  constexpr size_t kHeader = 0x920, kEntries = 128, kEntryBytes = 18;
  if (file.size() < 4 ||
      (std::memcmp(file.data(), "PZI1", 4) != 0 && std::memcmp(file.data(), "PZI0", 4) != 0)) {
    *error = "not a PZI bank";
    return false;
  }
  if (file.size() < kHeader) {
    *error = "PZI header truncated";
    return false;
  }
  const std::span<const uint8_t> data = file.subspan(kHeader);
  PcmBank parsed;
  parsed.samples.resize(kEntries);
  for (size_t i = 0; i < kEntries; ++i) {
    const size_t at = 0x20 + kEntryBytes * i;
    const uint32_t start = Le32(file, at), length = Le32(file, at + 4);
    const uint32_t loopStart = Le32(file, at + 8), loopEnd = Le32(file, at + 12);
    const uint16_t rate = Le16(file, at + 16);
    if (length == 0) continue;
    // The length is compared with what remains after start, because start + length could wrap in
    // 32 bits. A start of 0x80000000 in a ten-byte data area already fails the first test, which
    // also keeps the subtraction from going below zero.
    if (start > data.size() || length > data.size() - start) {
      *error = "PZI sample " + std::to_string(i) + " runs past the end of the file";
      return false;
    }
    PcmSample& s = parsed.samples[i];
    // Unsigned bytes are centred on 128: 0xC0 becomes 64 * 256 = 16384, and 0 becomes -32768,
    // which still fits 16 bits.
    s.data.resize(length);
    for (uint32_t k = 0; k < length; ++k)
      s.data[k] = static_cast<int16_t>((data[start + k] - 128) * 256);
    s.rateHz = rate ? rate : 16000;
    // A loop that does not lie within the sample plays as no loop.
    if (loopStart != 0xFFFFFFFF && loopStart < loopEnd && loopEnd <= length) {
      s.loopStart = loopStart;
      s.loopEnd = loopEnd;
    }
  }
  *bank = std::move(parsed);
  return true;
}

// Picks the parser by magic. The size tests come before memcmp, so a file under four bytes ends at
// the error. The PVI parser gets a null image because only the decoded samples are wanted here.
bool ParsePpzBank(std::span<const uint8_t> file, PcmBank* bank, std::string* error) {
  if (file.size() >= 4 && std::memcmp(file.data(), "PVI2", 4) == 0)
    return ParsePvi(file, bank, nullptr, error);
  if (file.size() >= 4 &&
      (std::memcmp(file.data(), "PZI1", 4) == 0 || std::memcmp(file.data(), "PZI0", 4) == 0))
    return ParsePzi(file, bank, error);
  *error = "neither a PVI nor a PZI bank";
  return false;
}

bool ParseP86(std::span<const uint8_t> file, PcmBank* bank, std::string* error) {
  static constexpr char kMagic[] = "PCM86 DATA\n";
  constexpr size_t kHeader = 0x610, kEntries = 256;
  constexpr uint32_t kRateHz = 16540;  // the rate P86DRV plays a sample at its original pitch
  // sizeof counts the terminating zero, so twelve bytes are compared and a zero byte must follow
  // the newline.
  if (file.size() < sizeof(kMagic) || std::memcmp(file.data(), kMagic, sizeof(kMagic)) != 0) {
    *error = "not a P86 bank";
    return false;
  }
  if (file.size() < kHeader) {
    *error = "P86 header truncated";
    return false;
  }
  // Only a file shorter than its stated size is refused; extra bytes at the end are accepted.
  if (Le24(file, 0x0D) > file.size()) {
    *error = "P86 file shorter than its header says";
    return false;
  }
  const std::span<const uint8_t> data = file.subspan(kHeader);
  PcmBank parsed;
  parsed.samples.resize(kEntries);
  for (size_t i = 0; i < kEntries; ++i) {
    // An entry is a 24-bit start and a 24-bit length. 256 of them from 0x10 end exactly at 0x610,
    // where the data begins and start counts from.
    const uint32_t start = Le24(file, 0x10 + 6 * i), length = Le24(file, 0x13 + 6 * i);
    if (length == 0) continue;
    if (start > data.size() || length > data.size() - start) {
      *error = "P86 sample " + std::to_string(i) + " runs past the end of the file";
      return false;
    }
    PcmSample& s = parsed.samples[i];
    s.data.resize(length);
    for (uint32_t k = 0; k < length; ++k)
      s.data[k] = static_cast<int16_t>(static_cast<int8_t>(data[start + k]) * 256);
    s.rateHz = kRateHz;
  }
  *bank = std::move(parsed);
  return true;
}

// The format is read without any magic, so the range checks are the only test of the content.
// Starts count from the beginning of the file, not from the end of the header.
bool ParsePps(std::span<const uint8_t> file, PcmBank* bank, std::string* error) {
  constexpr size_t kEntries = 14, kEntryBytes = 6, kHeader = kEntries * kEntryBytes;
  constexpr uint32_t kRateHz = 16000;
  if (file.size() < kHeader) {
    *error = "PPS header truncated";
    return false;
  }
  PcmBank parsed;
  parsed.samples.resize(kEntries);
  for (size_t i = 0; i < kEntries; ++i) {
    const uint16_t start = Le16(file, kEntryBytes * i), length = Le16(file, kEntryBytes * i + 2);
    // An entry with a start but no length is not skipped: its start must still lie in the file,
    // and it yields an empty sample.
    if (start == 0 && length == 0) continue;
    if (start < kHeader || start > file.size() || length > file.size() - start) {
      *error = "PPS sample " + std::to_string(i) + " lies outside the file";
      return false;
    }
    PcmSample& s = parsed.samples[i];
    s.pitch = file[kEntryBytes * i + 4];
    s.volume = file[kEntryBytes * i + 5];
    s.rateHz = kRateHz;
    // Two 4-bit levels a byte, high nibble first; kept as levels 0..15 (the player maps them).
    s.data.resize(size_t{length} * 2);
    // A byte of 0xF8 gives level 15, then level 8.
    for (size_t k = 0; k < length; ++k) {
      s.data[2 * k] = static_cast<int16_t>(file[start + k] >> 4);
      s.data[2 * k + 1] = static_cast<int16_t>(file[start + k] & 15);
    }
  }
  *bank = std::move(parsed);
  return true;
}

}  // namespace hibiki::chips::pc98pcm
