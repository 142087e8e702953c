// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "pcmfilelist.dat", the sample files the online service holds:
//   uint16 LE count, then count entries: a kind byte, and for kinds 0 (a PDX
//   file name) and 1 (an FMP/PMD sample file name) a 1-byte-length string.

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki {

struct TSampleFileList {
  static constexpr const char* kFileName = "pcmfilelist.dat";
  std::vector<std::string> Pdx;
  std::vector<std::string> Pcm;

  // The first entry equal to name without regard to ASCII letter case; "" if none.
  static std::string Find(const std::vector<std::string>& list, const std::string& name);
};

// False (and empty lists) for a damaged list.
bool ParseSampleFileList(const std::vector<uint8_t>& bytes, TSampleFileList& list);
std::vector<uint8_t> EncodeSampleFileList(const TSampleFileList& list);

}  // namespace hibiki
