// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ListOrder.h"

#include <algorithm>

namespace hibiki {
namespace {

// Orders names by their bytes with ASCII capitals lowered. The file order falls back on the raw
// bytes for ties, and the folder order puts underscore names first before handing over to the file
// order. Both sorts run std::sort on these comparisons.
unsigned char Lower(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

// <0, 0, >0 like strcmp, over lower-cased bytes.
int CompareLowered(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool FileNameLess(const std::string& a, const std::string& b) {
  const int c = CompareLowered(a, b);
  // "A.mdx" and "a.mdx" tie when lowered, so the raw bytes put "A.mdx" first; std::sort alone
  // promises no order for ties.
  return c != 0 ? c < 0 : a < b;
}

bool FolderNameLess(const std::string& a, const std::string& b) {
  const bool ua = !a.empty() && a[0] == '_';
  const bool ub = !b.empty() && b[0] == '_';
  if (ua != ub) return ua;
  return FileNameLess(a, b);
}

void SortFileNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), FileNameLess);
}

void SortFolderNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), FolderNameLess);
}

}  // namespace hibiki
