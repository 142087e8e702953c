// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help pages installed with the program: the Japanese page for a Japanese
// desktop, the English page for every other language.

#include <string>

namespace hibiki {

inline constexpr const char* kHelpPageJapanese = "Hibiki.html";
inline constexpr const char* kHelpPageEnglish = "Hibiki.en.html";

// The page's file name for a locale name such as "ja_JP.UTF-8", "ja" or "en_GB".
std::string HelpPageName(const std::string& locale);

// The page to open from folder (with its trailing separator) for the locale:
// that language's page, else the other one; "" when neither is there.
std::string FindHelpPage(const std::string& folder, const std::string& locale);

}  // namespace hibiki
