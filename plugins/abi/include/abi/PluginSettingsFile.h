// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file of a DSP plug-in: "[section]" lines and "key=value" lines,
// kept in order so that a rewrite changes only the lines it means to. Header
// only: the host and the plug-ins share it.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace hibiki::dspabi {

class SettingsFile {
 public:
  // False when the file is missing or unreadable (the text is then empty).
  bool Read(const std::string& path) {
    lines_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
    return true;
  }

  // Writes through a temporary file renamed over the old one; false on failure.
  bool Write(const std::string& path) const {
    const std::string temporary = path + ".new";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) return false;
      for (const auto& line : lines_) out << line << '\n';
      out.flush();
      if (!out) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
  }

  bool HasSection(const std::string& section) const { return SectionLine(section).has_value(); }

  std::optional<std::string> Find(const std::string& section, const std::string& key) const {
    const auto at = KeyLine(section, key);
    if (!at) return std::nullopt;
    const std::string& line = lines_[*at];
    return Trim(line.substr(line.find('=') + 1));
  }

  // The value as a decimal integer within [lo, hi]; def when missing or not a
  // number, the nearest bound when outside.
  int32_t ReadInt(const std::string& section, const std::string& key, int32_t def, int32_t lo,
                  int32_t hi) const {
    const auto text = Find(section, key);
    if (!text || text->empty()) return def;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0') return def;
    return static_cast<int32_t>(std::clamp<long long>(value, lo, hi));
  }

  void Set(const std::string& section, const std::string& key, const std::string& value) {
    if (const auto at = KeyLine(section, key)) {
      lines_[*at] = key + "=" + value;
      return;
    }
    auto head = SectionLine(section);
    if (!head) {
      if (!lines_.empty() && !lines_.back().empty()) lines_.push_back("");
      lines_.push_back("[" + section + "]");
      head = lines_.size() - 1;
    }
    size_t end = *head + 1;
    while (end < lines_.size() && !IsSection(lines_[end])) ++end;
    while (end > *head + 1 && Trim(lines_[end - 1]).empty()) --end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(end), key + "=" + value);
  }
  void SetInt(const std::string& section, const std::string& key, int32_t value) {
    Set(section, key, std::to_string(value));
  }

 private:
  static std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
  }
  static bool Same(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  }
  static bool IsSection(const std::string& line) {
    const std::string t = Trim(line);
    return t.size() >= 2 && t.front() == '[' && t.back() == ']';
  }
  std::optional<size_t> SectionLine(const std::string& section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
      const std::string t = Trim(lines_[i]);
      if (IsSection(t) && Same(Trim(t.substr(1, t.size() - 2)), section)) return i;
    }
    return std::nullopt;
  }
  std::optional<size_t> KeyLine(const std::string& section, const std::string& key) const {
    const auto head = SectionLine(section);
    if (!head) return std::nullopt;
    for (size_t i = *head + 1; i < lines_.size() && !IsSection(lines_[i]); ++i) {
      const size_t eq = lines_[i].find('=');
      if (eq != std::string::npos && Same(Trim(lines_[i].substr(0, eq)), key)) return i;
    }
    return std::nullopt;
  }

  std::vector<std::string> lines_;
};

}  // namespace hibiki::dspabi
