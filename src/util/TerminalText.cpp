// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/TerminalText.h"

#include <cstdint>

namespace hibiki {
namespace {

// Length of the valid UTF-8 sequence at text[i] (1 to 4), or 0 when it is not one;
// code receives the character.
size_t Utf8Sequence(std::string_view text, size_t i, uint32_t& code) {
  // Read as unsigned, since a plain char may be negative from 0x80 up.
  const auto b = [&](size_t k) { return static_cast<uint8_t>(text[i + k]); };
  const uint8_t c = b(0);
  size_t n = 0;
  uint32_t min = 0;
  if (c < 0x80) {
    code = c;
    return 1;
  }
  if ((c & 0xE0) == 0xC0)
    n = 2, code = c & 0x1Fu, min = 0x80;
  else if ((c & 0xF0) == 0xE0)
    n = 3, code = c & 0x0Fu, min = 0x800;
  else if ((c & 0xF8) == 0xF0)
    n = 4, code = c & 0x07u, min = 0x10000;
  else
    return 0;
  // A sequence cut off by the end of the text; checked before the loop, which reads up to b(n -
  // 1).
  if (i + n > text.size()) return 0;
  // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (b(k) & 0x3Fu);
  }
  // Refuses overlong forms (C0 AF would give 0x2F, below the 0x80 of two bytes), surrogates and
  // codes past Unicode's end.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string TerminalSafe(std::string_view text, bool keepLineBreaks) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0;
    const size_t n = Utf8Sequence(text, i, code);
    if (n == 0) {
      out += '?';
      ++i;
      continue;
    }
    // The tests use the decoded character, not its bytes, so C2 9B (U+009B) becomes a single "?".
    // With keepLineBreaks the CR of a CR LF writes nothing and the LF writes the break in the next
    // round; a lone CR becomes "?".
    if (code == '\t')
      out += ' ';
    else if (code == '\r' && keepLineBreaks && i + 1 < text.size() && text[i + 1] == '\n') {
    }  // CR LF: one break
    else if (code == '\n' && keepLineBreaks)
      out += '\n';
    else if (code < 0x20 || (code >= 0x7F && code < 0xA0))
      out += '?';
    else
      out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace hibiki
