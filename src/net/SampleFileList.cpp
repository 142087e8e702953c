// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/SampleFileList.h"

#include <algorithm>

namespace hibiki {
namespace {

// Converts the list of sample files between its byte form and two name lists, and looks names up
// in them. Letter case is folded for A to Z only, independent of the locale, so other bytes must
// match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

}  // namespace

// Returns the list's own spelling, which may differ in case from the name asked for.
std::string TSampleFileList::Find(const std::vector<std::string>& list, const std::string& name) {
  for (const std::string& entry : list)
    if (EqualIgnoringCase(entry, name)) return entry;
  return {};
}

bool ParseSampleFileList(const std::vector<uint8_t>& bytes, TSampleFileList& list) {
  list = TSampleFileList{};
  if (bytes.size() < 2) return false;
  const size_t count = bytes[0] | (bytes[1] << 8);
  size_t pos = 2;
  for (size_t i = 0; i < count; ++i) {
    if (pos >= bytes.size()) {
      list = TSampleFileList{};
      return false;
    }
    const uint8_t kind = bytes[pos++];
    // An unknown kind has no string after it, so just its one byte is consumed, though it still
    // uses up one of the count entries.
    if (kind != 0 && kind != 1) continue;
    // Checks the length byte first, then that the whole name fits; the order keeps bytes[pos]
    // within the buffer.
    if (pos >= bytes.size() || pos + 1 + bytes[pos] > bytes.size()) {
      list = TSampleFileList{};
      return false;
    }
    const size_t n = bytes[pos++];
    std::string name(reinterpret_cast<const char*>(bytes.data() + pos), n);
    pos += n;
    (kind == 0 ? list.Pdx : list.Pcm).push_back(std::move(name));
  }
  return true;
}

// A single Pdx name "AB" gives the bytes 01 00 00 02 41 42. Names are cut to 255 bytes and entries
// to 65535 so that both fit their length fields; Pdx names go first, so the excess is dropped from
// the end of Pcm first.
std::vector<uint8_t> EncodeSampleFileList(const TSampleFileList& list) {
  std::vector<uint8_t> out;
  const size_t count = std::min<size_t>(list.Pdx.size() + list.Pcm.size(), 0xFFFF);
  out.push_back(static_cast<uint8_t>(count & 0xFF));
  out.push_back(static_cast<uint8_t>(count >> 8));
  size_t written = 0;
  for (int kind = 0; kind < 2; ++kind) {
    for (const std::string& name : kind == 0 ? list.Pdx : list.Pcm) {
      if (written++ == count) return out;
      const size_t n = std::min<size_t>(name.size(), 255);
      out.push_back(static_cast<uint8_t>(kind));
      out.push_back(static_cast<uint8_t>(n));
      out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
  return out;
}

}  // namespace hibiki
