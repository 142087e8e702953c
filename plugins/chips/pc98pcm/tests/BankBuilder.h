// SPDX-License-Identifier: GPL-3.0-or-later
// Builds small sample-bank and rhythm-sound files for the tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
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
inline std::vector<uint8_t> Pzi(const std::vector<uint32_t>& lengths, uint16_t rate,
                                uint8_t value = 0xC0) {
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

// A drum sound as the rhythm part loads it: a 16-bit mono WAV of a decaying
// tone at `hz`, `samples` long at `rate`.
inline std::vector<uint8_t> DrumWav(double hz, size_t samples = 8000, uint32_t rate = 44100) {
  std::vector<uint8_t> f(44 + 2 * samples, 0);
  std::memcpy(f.data(), "RIFF", 4);
  Poke32(f, 4, static_cast<uint32_t>(f.size() - 8));
  std::memcpy(f.data() + 8, "WAVEfmt ", 8);
  Poke32(f, 16, 16);
  Poke16(f, 20, 1);  // PCM
  Poke16(f, 22, 1);  // mono
  Poke32(f, 24, rate);
  Poke32(f, 28, 2 * rate);
  Poke16(f, 32, 2);
  Poke16(f, 34, 16);
  std::memcpy(f.data() + 36, "data", 4);
  Poke32(f, 40, static_cast<uint32_t>(2 * samples));
  for (size_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double v = 20000.0 * std::exp(-t * 20.0) * std::sin(2.0 * 3.141592653589793 * hz * t);
    Poke16(f, 44 + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
  }
  return f;
}

// Writes the six rhythm sounds (2608_BD.WAV ... 2608_RIM.WAV) into `folder`, each at its own pitch.
inline void WriteRhythmSounds(const std::filesystem::path& folder) {
  static constexpr const char* kNames[] = {"2608_BD.WAV", "2608_SD.WAV",  "2608_TOP.WAV",
                                           "2608_HH.WAV", "2608_TOM.WAV", "2608_RIM.WAV"};
  std::filesystem::create_directories(folder);
  double hz = 60;
  for (const char* name : kNames) {
    const std::vector<uint8_t> wav = DrumWav(hz);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    hz *= 2.1;
  }
}

}  // namespace hibiki::chips::pc98pcm::testing
