// SPDX-License-Identifier: GPL-3.0-or-later
// Fingerprints of rendered output for the tests that pin a chip's exact bits
// over long scripted runs, and the small random source those scripts use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace hibiki::chips::testing {

// FNV-1a over 16-bit samples (and any other values folded in).
class OutputHash {
 public:
  void Add(uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xFF;
      hash_ *= 0x100000001B3ull;
    }
  }
  void Add(std::span<const int16_t> samples) {
    for (const int16_t s : samples) Add(static_cast<uint32_t>(static_cast<uint16_t>(s)));
  }
  void Add(std::span<const int32_t> samples) {
    for (const int32_t s : samples) Add(static_cast<uint32_t>(s));
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

// xorshift64*: the same sequence on every platform.
class ScriptRandom {
 public:
  explicit ScriptRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
  uint8_t Byte() { return static_cast<uint8_t>(Next() >> 24); }
  bool Chance(uint32_t percent) { return Below(100) < percent; }

 private:
  uint64_t state_;
};

}  // namespace hibiki::chips::testing
