// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/BatchNames.h"

#include <filesystem>
#include <map>
#include <set>

namespace hibiki {

// Settles the names in three passes: swap each song's extension, give songs whose swapped name
// occurs more than once their full file name plus the extension, then number what still collides.
std::vector<std::string> BatchOutputNames(const std::vector<std::string>& songs,
                                          const std::string& extension) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::map<std::string, int> uses;
  for (const auto& song : songs) {
    names.push_back(fs::path(song).filename().replace_extension(extension).string());
    ++uses[names.back()];
  }
  // The counts in uses are complete before this loop, so every song of a clash is renamed, the
  // first included.
  for (size_t i = 0; i < songs.size(); ++i) {
    if (uses[names[i]] > 1) names[i] = fs::path(songs[i]).filename().string() + extension;
  }
  std::set<std::string> taken;
  for (auto& name : names) {
    if (taken.insert(name).second) continue;
    const std::string stem = name.substr(0, name.size() - extension.size());
    for (int k = 2;; ++k) {
      std::string numbered = stem + "-" + std::to_string(k) + extension;
      if (taken.insert(numbered).second) {
        name = std::move(numbered);
        break;
      }
    }
  }
  return names;
}

}  // namespace hibiki
