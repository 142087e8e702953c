// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small readers shared by the adapters of the PC-98 drivers: binding an entry
// point, reading a little-endian field of a work area, the texts a library
// writes into fixed buffers, and the file-name part of a name a song gives.

#include <cstdint>
#include <cstring>
#include <string>

#include "util/LibraryLoader.h"

namespace hibiki {

// Binds name into slot; false when the library lacks it.
template <typename Fn>
bool BindEntry(LibraryLoader& library, const char* name, Fn& slot) {
  slot = library.Bind<Fn>(name);
  return slot != nullptr;
}

// The 32-bit little-endian field at at.
inline int32_t ReadField32(const uint8_t* at) {
  int32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

// A library's text: up to the first zero byte, at most limit bytes.
inline std::string BufferText(const char* buffer, size_t limit) {
  return std::string(buffer, strnlen(buffer, limit));
}

// text without leading and trailing blanks and line ends.
inline std::string TrimmedText(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The part after the last "/" or "\" (songs name their banks in either form).
inline std::string FileNamePart(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace hibiki
