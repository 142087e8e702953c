// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian fields of the bank files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace hibiki::chips::pc98pcm {

// Assembles little-endian integers byte by byte, so host byte order and alignment do not matter;
// nothing here checks bounds, so callers compare the file size with their header size first.
inline uint16_t Le16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
inline uint32_t Le24(std::span<const uint8_t> b, size_t at) {
  return b[at] | b[at + 1] << 8 | static_cast<uint32_t>(b[at + 2]) << 16;
}
inline uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return Le24(b, at) | static_cast<uint32_t>(b[at + 3]) << 24;
}

}  // namespace hibiki::chips::pc98pcm
