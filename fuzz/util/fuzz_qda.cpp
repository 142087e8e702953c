// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the QDA archive reader: the directory, every entry (stored or byte-pair
// coded) from memory and from a stream, and the byte-pair expansion on its own.
// Damage must surface as EQDAError; anything else is a fault.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "util/QDArc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] == 0xBB && size >= 3) {
    // Byte-pair expansion alone: two bytes of content size, then coded data.
    const uint32_t contentSize = static_cast<uint32_t>(data[1] | data[2] << 8) * 4;
    try {
      (void)hibiki::ExpandBytePairs(data + 3, size - 3, contentSize);
    } catch (const hibiki::EQDAError&) {}
    return 0;
  }
  try {
    const hibiki::TQDADirectory dir = hibiki::ReadQDADirectory(data, size);
    size_t visited = 0;
    for (const hibiki::TQDAEntry& e : dir.Entries) {
      if (++visited > 16) break;
      try {
        const auto fromMemory = hibiki::ReadStreamFromQDA(data, size, e.ID);
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        const auto fromStream = hibiki::ReadStreamFromQDA(in, e.ID);
        if (fromMemory != fromStream) __builtin_trap();
      } catch (const hibiki::EQDAError&) {}
    }
    (void)hibiki::ReadStreamFromQDA(data, size, "Hibiki.cur");
  } catch (const hibiki::EQDAError&) {}
  return 0;
}
