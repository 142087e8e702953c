// SPDX-License-Identifier: GPL-3.0-or-later
// The song's header and its string table (file names, title, composer, memos).
#include <cstring>
#include <string>

#include "pmd/PmdDriver.h"

namespace hibiki::pmd {
namespace {

uint16_t Word(std::span<const uint8_t> d, size_t at) {
  return at + 1 < d.size() ? static_cast<uint16_t>(d[at] | (d[at + 1] << 8)) : 0;
}

}  // namespace

bool LooksLikePmd(std::span<const uint8_t> file, std::string* error) {
  auto fail = [&](const char* text) {
    if (error != nullptr) *error = text;
    return false;
  };
  if (file.size() < 27) return fail("too short for a PMD song");
  if (file[0] > 0x0F && file[0] != 0xFF) return fail("not a PMD song (unknown machine byte)");
  const size_t body = file.size() - 1;
  for (int i = 0; i < 13; ++i) {
    const uint16_t ptr = Word(file, 1 + 2 * static_cast<size_t>(i));
    if (ptr >= body && !(i == 12 && ptr == body))
      return fail("not a PMD song (a part pointer is outside the file)");
  }
  // The first part starts right after the header in every compiled song.
  if (Word(file, 1) != 0x1A) return fail("not a PMD song (unexpected header)");
  return true;
}

std::string SongMemo(std::span<const uint8_t> file, int index) {
  if (file.size() < 27 || index < -2) return {};
  const std::span<const uint8_t> body = file.subspan(1);
  const uint16_t voices = Word(file, 25);
  if (voices < 4 || voices > body.size()) return {};
  if (body[voices - 1] != 0xFE) return {};
  const uint8_t type = body[voices - 2];
  if (type < 0x40 || type > 0x4F) return {};
  size_t table = Word(body, voices - 4);
  // Older compilers leave out the PPZ name (before 0x48) and the PPS name (before 0x42).
  int slot = index + 2;
  if (type < 0x48) --slot;
  if (type < 0x42) --slot;
  if (slot < 0) return {};
  // The compiler points every entry at a string (an empty one when absent); a 0
  // pointer ends the table.
  for (int i = 0; i <= slot; ++i) {
    const size_t at = table + 2 * static_cast<size_t>(i);
    if (at + 1 >= body.size()) return {};
    const uint16_t ptr = Word(body, at);
    if (ptr == 0 || ptr >= body.size()) return {};
    if (i != slot) continue;
    const auto* start = reinterpret_cast<const char*>(body.data() + ptr);
    return std::string(start, strnlen(start, body.size() - ptr));
  }
  return {};
}

}  // namespace hibiki::pmd
