// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/JsonText.h"

#include <cstdint>
#include <cstdio>

namespace hibiki {
namespace {

// The length of the UTF-8 sequence starting at text[i] and its code point; 0
// when the bytes there are no well-formed sequence.
size_t DecodeUtf8(const std::string& text, size_t i, uint32_t& code) {
  const auto c = static_cast<unsigned char>(text[i]);
  size_t extra = 0;
  // The smallest code point that needs this many bytes; C0 80 decodes to 0, below 0x80, and is
  // rejected as overlong.
  uint32_t minimum = 0;
  if (c < 0x80) {
    code = c;
    return 1;
  }
  if ((c & 0xE0) == 0xC0) {
    extra = 1, code = c & 0x1F, minimum = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, code = c & 0x0F, minimum = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, code = c & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
  // is refused.
  if (i + extra >= text.size()) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
    code = (code << 6) | (b & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return extra + 1;
}

// The caller passes only codes below 0xA0, so four digits suffice and the six characters fit the
// buffer with their terminator.
void AppendEscape(std::string& out, uint32_t code) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(code));
  out += buffer;
}

}  // namespace

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t code = 0;
    const size_t length = DecodeUtf8(utf8, i, code);
    if (length == 0) {
      // Skipping just one byte keeps what follows: C3 before "A" gives U+FFFD, then "A".
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (code == '"')
      out += "\\\"";
    else if (code == '\\')
      out += "\\\\";
    else if (code == '\n')
      out += "\\n";
    else if (code == '\t')
      out += "\\t";
    else if (code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F))
      AppendEscape(out, code);
    else
      out.append(utf8, i, length);
    i += length;
  }
  out += '"';
  return out;
}

}  // namespace hibiki
