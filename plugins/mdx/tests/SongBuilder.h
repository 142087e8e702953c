// SPDX-License-Identifier: GPL-3.0-or-later
// Writes small MDX files for the tests: one voice table and raw track byte code.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hibiki::mdx::test {

// A plain voice: algorithm 7 with only M1 sounding (an unmodulated sine), or
// the given connection with the given carrier TLs.
std::array<uint8_t, 27> SineVoice(uint8_t number, uint8_t tl = 0);

struct SongLayout {
  std::string title = "test";
  std::string pdx;
  int tracks = 9;
  std::vector<std::vector<uint8_t>> data;  // per track; missing tracks get F1 00
  std::vector<std::array<uint8_t, 27>> voices;
  bool voicesFirst = false;  // voice table before the tracks (the last track ends the file)
};

std::vector<uint8_t> BuildMdx(const SongLayout& layout);
// A PDX of `count` entries whose sample n is `bytes` bytes of value fill+n.
std::vector<uint8_t> BuildPdx(int count, size_t bytes, uint8_t fill = 0x17);

}  // namespace hibiki::mdx::test
