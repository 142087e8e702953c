// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/HelpFile.h"

#include <filesystem>
#include <system_error>

namespace hibiki {

// Picks the help page by the locale's language and looks for it on disk, falling back to the other
// language.
std::string HelpPageName(const std::string& locale) {
  const bool japanese =
      locale.size() >= 2 && locale.compare(0, 2, "ja") == 0 &&
      (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.');
  return japanese ? kHelpPageJapanese : kHelpPageEnglish;
}

std::string FindHelpPage(const std::string& folder, const std::string& locale) {
  if (folder.empty()) return {};
  const std::string first = HelpPageName(locale);
  const std::string second = first == kHelpPageJapanese ? kHelpPageEnglish : kHelpPageJapanese;
  for (const std::string& name : {first, second}) {
    std::error_code ec;
    const std::string path = folder + name;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

}  // namespace hibiki
