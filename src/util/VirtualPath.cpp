// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/VirtualPath.h"

#include "util/Cp932Text.h"

namespace hibiki {
namespace {

bool IsLead(uint8_t c) { return !IsSingleByteChar(c); }
uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

// Index of the last byte of path that is one of delimiters, or npos. Virtual paths
// are code page 932, where "\" can be the trail byte of a two-byte character, so
// they are walked character by character; native paths (absolute ones, and relative
// ones, which hold no "\" byte) split at "/" only, which no UTF-8 character
// contains. A virtual path always holds a "\" byte: its drive's, or a trail byte.
size_t LastDelimiter(const std::string& path, bool withDot) {
  const bool native = !path.empty() && (path[0] == '/' || path.find('\\') == std::string::npos);
  size_t found = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '/' || (withDot && c == '.') || (!native && (c == '\\' || c == ':'))) {
      found = i;
    } else if (!native && IsLead(Byte(path, i))) {
      ++i;
    }
  }
  return found;
}

}  // namespace

std::string ExtractVirtualFilePath(const std::string& path) {
  size_t i = LastDelimiter(path, false);
  return i == std::string::npos ? std::string() : path.substr(0, i + 1);
}

std::string ExtractVirtualFileName(const std::string& path) {
  size_t i = LastDelimiter(path, false);
  return i == std::string::npos ? path : path.substr(i + 1);
}

std::string ExtractVirtualFileExt(const std::string& path) {
  size_t i = LastDelimiter(path, true);
  return i != std::string::npos && path[i] == '.' ? path.substr(i) : std::string();
}

std::string ChangeVirtualFileExt(const std::string& path, const std::string& ext) {
  if (path.empty()) return {};
  size_t i = LastDelimiter(path, true);
  if (i == std::string::npos || path[i] != '.') return path + ext;
  return path.substr(0, i) + ext;
}

std::string LinkToVirtualPath(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == '/') c = '\\';
  // Fold runs of separators; replacing each "\\" once in turn gives the same result.
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\\' && !out.empty() && out.back() == '\\') continue;
    out += c;
  }
  if (!out.empty() && out[0] == '\\') out.erase(0, 1);
  return out;
}

std::string VirtualPathToLink(const std::string& prefix, const std::string& path) {
  std::string out = prefix;
  for (size_t i = 3; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\')
      out += '/';
    else if (c == ' ')
      out += "%20";
    else if (c == '#')
      out += "%23";
    else
      out += c;
  }
  return out;
}

}  // namespace hibiki
