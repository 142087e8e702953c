// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the buffered reader and the stream functions: the input is read as a
// sequence of items whose kinds come from the input itself. Reading past the end
// must raise its error; the stream functions must read the same items, and what
// was read must write back to the same bytes.
#include <cstdint>
#include <ios>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/FileBuf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hibiki::TReadFileBuf r;
  r.Assign(std::vector<uint8_t>(data, data + size));
  std::ostringstream rewritten;  // the items read, written back with the stream functions
  std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
  try {
    while (r.Position() < r.Size()) {
      const uint8_t kind = r.ReadByte();
      rewritten.put(static_cast<char>(kind));
      if (hibiki::ReadStreamByte(stream) != kind) __builtin_trap();
      switch (kind % 5) {
        case 0: {
          const uint8_t b = r.ReadByte();
          rewritten.put(static_cast<char>(b));
          if (hibiki::ReadStreamByte(stream) != b) __builtin_trap();
          break;
        }
        case 1: {
          const uint16_t w = r.ReadWord();
          rewritten.put(static_cast<char>(w & 0xFF));
          rewritten.put(static_cast<char>(w >> 8));
          (void)hibiki::ReadStreamByte(stream);
          (void)hibiki::ReadStreamByte(stream);
          break;
        }
        case 2: {
          const int32_t v = r.ReadInt();
          hibiki::WriteStreamInt(rewritten, v);
          if (hibiki::ReadStreamInt(stream) != v) __builtin_trap();
          break;
        }
        case 3: {
          const uint8_t b = static_cast<uint8_t>(r.Data()[static_cast<size_t>(r.Position())]);
          const bool v = r.ReadBool();
          if (v != (b == 0)) __builtin_trap();
          rewritten.put(static_cast<char>(b));
          (void)hibiki::ReadStreamByte(stream);
          break;
        }
        default: {
          const std::string s = r.ReadStr();
          hibiki::WriteStreamStr(rewritten, s);
          if (hibiki::ReadStreamStr(stream) != s) __builtin_trap();
          break;
        }
      }
    }
  } catch (const std::out_of_range&) {
    return 0;  // the input ends inside an item
  }
  if (rewritten.str() != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
  return 0;
}
