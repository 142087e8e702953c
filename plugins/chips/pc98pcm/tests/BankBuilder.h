// Builds small sample-bank files for the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace hibiki::chips::pc98pcm::testing {

// A file of a zeroed header and `body` bytes of `fill`, allocated at its full size.
inline std::vector<uint8_t> Sized(size_t header, size_t body, uint8_t fill) {
  std::vector<uint8_t> f(header + body, fill);
  std::fill_n(f.begin(), header, uint8_t{0});
  return f;
}

inline void Poke16(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  f[at] = static_cast<uint8_t>(v);
  f[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Poke24(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  Poke16(f, at, v & 0xFFFF);
  f[at + 2] = static_cast<uint8_t>(v >> 16);
}
inline void Poke32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  Poke16(f, at, v & 0xFFFF);
  Poke16(f, at + 2, v >> 16);
}

// PZI with one sample per entry of `lengths` (unsigned 8-bit data all 0xC0), at `rate` Hz.
inline std::vector<uint8_t> Pzi(const std::vector<uint32_t>& lengths, uint16_t rate, uint8_t value = 0xC0) {
  uint32_t total = 0;
  for (const uint32_t length : lengths) total += length;
  std::vector<uint8_t> f = Sized(0x920, total, value);
  std::memcpy(f.data(), "PZI1", 4);
  uint32_t offset = 0;
  for (size_t i = 0; i < lengths.size(); ++i) {
    const size_t at = 0x20 + 18 * i;
    Poke32(f, at, offset);
    Poke32(f, at + 4, lengths[i]);
    Poke32(f, at + 8, 0xFFFFFFFF);
    Poke32(f, at + 12, 0xFFFFFFFF);
    Poke16(f, at + 16, rate);
    offset += lengths[i];
  }
  return f;
}

// PVI with one sample of `blocks` 32-byte blocks of `byte`.
inline std::vector<uint8_t> Pvi(uint16_t blocks, uint8_t byte = 0x71, uint16_t deltaN = 0x49BA) {
  std::vector<uint8_t> f = Sized(0x210, 32u * blocks, byte);
  std::memcpy(f.data(), "PVI2", 4);
  Poke16(f, 0x08, deltaN);
  f[0x0B] = 1;
  Poke16(f, 0x10, 0);
  Poke16(f, 0x12, static_cast<uint32_t>(blocks - 1));
  return f;
}

// P86 with one sample of `length` signed bytes of `value`.
inline std::vector<uint8_t> P86(uint32_t length, int8_t value = 64) {
  std::vector<uint8_t> f = Sized(0x610, length, static_cast<uint8_t>(value));
  std::memcpy(f.data(), "PCM86 DATA\n", 12);
  f[0x0C] = 0x11;
  Poke24(f, 0x10, 0);
  Poke24(f, 0x13, length);
  Poke24(f, 0x0D, static_cast<uint32_t>(f.size()));
  return f;
}

// PPS with one sample of `bytes` bytes of `levels` (two 4-bit levels).
inline std::vector<uint8_t> Pps(uint16_t bytes, uint8_t levels = 0xF8) {
  std::vector<uint8_t> f = Sized(84, bytes, levels);
  Poke16(f, 0, 84);
  Poke16(f, 2, bytes);
  f[4] = 0;
  f[5] = 15;
  return f;
}

// PPC with one sample of `blocks` 32-byte blocks of `byte` at address 0x26.
inline std::vector<uint8_t> Ppc(uint16_t blocks, uint8_t byte = 0x71) {
  std::vector<uint8_t> f = Sized(0x420, 32u * blocks, byte);
  std::memcpy(f.data(), "ADPCM DATA for  PMD ver.4.4-  ", 30);
  Poke16(f, 0x1E, 0x26u + blocks);
  Poke16(f, 0x20, 0x26);
  Poke16(f, 0x22, 0x26u + blocks - 1);
  return f;
}

}  // namespace hibiki::chips::pc98pcm::testing
