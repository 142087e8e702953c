// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/StreamName.h"

#include <cstring>

namespace hibiki {
namespace {

// Builds the stream property text and recognises it later by this prefix alone, so
// StreamProperties and IsOwnStreamProperties must share the constant.
constexpr const char* kHead =
    "{ application.name = \"Hibiki\" application.icon-name = \"hibiki\" "
    "node.name = \"hibiki\" node.description = \"Hibiki\" media.role = \"Music\" media.name = \"";

// The name without control characters, at most max bytes, not cut inside a
// UTF-8 sequence.
std::string Plain(const std::string& name, size_t max) {
  std::string out;
  for (unsigned char c : name)
    if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
  if (out.size() > max) {
    // Looks at the first byte to be dropped and steps back over continuation bytes: a three-byte
    // character at 9 to 11 with a limit of 10 is cut at 9.
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
    out.resize(end);
  }
  return out;
}

}  // namespace

std::string StreamProperties(const std::string& mediaName) {
  std::string name = Plain(mediaName, kStreamMediaNameMaxBytes);
  if (name.empty()) name = kStreamDefaultMediaName;
  std::string value = kHead;
  for (char c : name) {
    // Escaping follows the length cut, so no escape pair is split.
    if (c == '"' || c == '\\') value += '\\';
    value += c;
  }
  value += "\" }";
  return value;
}

bool IsOwnStreamProperties(const char* value) {
  return value != nullptr && std::strncmp(value, kHead, std::strlen(kHead)) == 0;
}

}  // namespace hibiki
