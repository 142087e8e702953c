// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An INI-style text file held in memory: section/key pairs, names compared without
// letter case, the first occurrence of a key wins. Lines end with LF or CR LF; a
// leading UTF-8 byte-order mark is skipped.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace hibiki {

class TIniText {
 public:
  void Parse(const std::string& text);
  // Reads the file; a missing or unreadable file reads as empty (false).
  bool ParseFile(const std::string& path);

  const std::string* Find(const char* section, const std::string& key) const;
  std::string ReadString(const char* section, const std::string& key, const std::string& def) const;
  // Decimal, or hexadecimal after "$" or "0x"; def when missing or not a number.
  int32_t ReadInt(const char* section, const std::string& key, int32_t def) const;

 private:
  std::unordered_map<std::string, std::string> values_;
};

}  // namespace hibiki
