// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/ServiceNames.h"

#include <cstdint>

#include "util/Cp932Text.h"

namespace hibiki {
namespace {

// Tests names in code page 932 and builds percent-encoded request paths. The folder and song tests
// split at backslashes and pass each part to IsPlainServiceName. All scans step over double-byte
// characters whole, because a second byte can have the value of a backslash, as in 0x95 0x5C; a
// plain byte search would split such a character.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

std::string Escape(const std::string& text, bool keepPercent) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c) || (keepPercent && c == '%')) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

bool IsPlainServiceName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<uint8_t>(name[i]);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    if (!IsSingleByteChar(c)) {
      if (i + 1 >= name.size()) return false;  // a lead byte without its second byte
      ++i;
    }
  }
  return true;
}

bool IsServiceFolderKey(const std::string& key) {
  if (key == "\\") return true;
  if (key.empty() || key.back() != '\\') return false;
  size_t start = 0;
  for (size_t i = 0; i < key.size(); ++i) {
    const auto c = static_cast<uint8_t>(key[i]);
    if (!IsSingleByteChar(c)) {
      ++i;
      continue;
    }
    if (c == '\\') {
      // An empty part fails here, so "A\B\" passes but "\A\" and "A\\B\" do not.
      if (!IsPlainServiceName(key.substr(start, i - start))) return false;
      start = i + 1;
    }
  }
  // The last byte may be the second half of a character rather than a separator; start then falls
  // short of the end and the key is refused.
  return start == key.size();
}

bool IsServiceSongPath(const std::string& path) {
  size_t split = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<uint8_t>(path[i]);
    if (!IsSingleByteChar(c))
      ++i;
    else if (c == '\\')
      split = i;
  }
  if (split == std::string::npos) return IsPlainServiceName(path);
  // The separator stays with the folder part: "A\B" is tested as "A\" and "B", and "\B" as the
  // root and "B".
  return IsServiceFolderKey(path.substr(0, split + 1)) &&
         IsPlainServiceName(path.substr(split + 1));
}

std::string EscapeServicePath(const std::string& cp932) {
  std::string slashed;
  for (size_t i = 0; i < cp932.size(); ++i) {
    const auto c = static_cast<uint8_t>(cp932[i]);
    if (!IsSingleByteChar(c) && i + 1 < cp932.size()) {
      slashed += cp932[i];
      slashed += cp932[++i];
    } else {
      // Separators are replaced before the conversion to UTF-8, while double-byte characters can
      // still be told apart by their lead bytes.
      slashed += c == '\\' ? '/' : cp932[i];
    }
  }
  // A "%" in a file name is literal and becomes "%25"; "A\B#1" becomes "A/B%231".
  return Escape(Cp932ToUtf8(slashed), false);
}

std::string EscapeConfigPath(const std::string& text) { return Escape(text, true); }

}  // namespace hibiki
