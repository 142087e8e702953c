// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/TextRules.h"

#include "util/Cp932Text.h"

namespace hibiki {
namespace {

// Length of the UTF-8 character starting with byte c (1 for stray bytes).
size_t Utf8Length(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

// Width of the UTF-8 character at text[i] of byte length n.
size_t CharWidth(const std::string& text, size_t i, size_t n) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) return 1;
  if (n == 3 && i + 2 < text.size()) {
    // U+FF61..U+FF9F, half-width katakana: EF BD A1..BF, EF BE 80..9F.
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    if (c == 0xEF && ((b1 == 0xBD && b2 >= 0xA1) || (b1 == 0xBE && b2 <= 0x9F))) return 1;
  }
  return 2;
}

template <class Fn>
void ForEachChar(const std::string& text, Fn fn) {
  size_t i = 0;
  while (i < text.size()) {
    size_t n = Utf8Length(static_cast<unsigned char>(text[i]));
    if (i + n > text.size()) n = text.size() - i;
    if (!fn(i, n, CharWidth(text, i, n))) return;
    i += n;
  }
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return text.substr(b, e - b);
}

size_t Cp932Width(const std::string& utf8) {
  size_t width = 0;
  ForEachChar(utf8, [&](size_t, size_t, size_t w) {
    width += w;
    return true;
  });
  return width;
}

std::string CutToCp932Width(const std::string& utf8, size_t maxWidth) {
  size_t width = 0, end = 0;
  ForEachChar(utf8, [&](size_t i, size_t n, size_t w) {
    if (width + w > maxWidth) return false;
    width += w;
    end = i + n;
    return true;
  });
  return utf8.substr(0, end);
}

}  // namespace hibiki
