// SPDX-License-Identifier: GPL-3.0-or-later
// Which help page a desktop's locale opens, and the fall-back to the other
// language when only one page is installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ui/core/HelpFile.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

TEST(HelpFileTest, JapaneseLocalesGetTheJapanesePageEveryOtherTheEnglish) {
  // "jam" begins with "ja" but is another language, so the two letters count only when the locale
  // ends there or a separator such as "_" or "-" follows. An empty locale and "C" give the English
  // page.
  const std::pair<const char*, const char*> cases[] = {
      {"ja", "Hibiki.html"},    {"ja_JP", "Hibiki.html"},    {"ja_JP.UTF-8", "Hibiki.html"},
      {"ja-JP", "Hibiki.html"}, {"en_GB", "Hibiki.en.html"}, {"C", "Hibiki.en.html"},
      {"", "Hibiki.en.html"},   {"jam", "Hibiki.en.html"},   {"de_DE", "Hibiki.en.html"},
  };
  for (const auto& [locale, page] : cases) EXPECT_EQ(HelpPageName(locale), page) << locale;
}

TEST(HelpFileTest, FindsTheLanguagesPageThenTheOtherThenNothing) {
  const fs::path dir = fs::temp_directory_path() / ("hibiki_help_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string folder = dir.string() + "/";
  // Neither page exists yet, so the result is an empty string and not a path to a missing file.
  EXPECT_EQ(FindHelpPage(folder, "ja_JP"), "");
  EXPECT_EQ(FindHelpPage("", "ja_JP"), "");
  // The unnamed stream closes at the end of the statement, so the page is on disk before the next
  // lookup.
  std::ofstream(dir / "Hibiki.en.html") << "<html></html>";
  EXPECT_EQ(FindHelpPage(folder, "ja_JP"), folder + "Hibiki.en.html");
  std::ofstream(dir / "Hibiki.html") << "<html></html>";
  EXPECT_EQ(FindHelpPage(folder, "ja_JP"), folder + "Hibiki.html");
  EXPECT_EQ(FindHelpPage(folder, "en_US"), folder + "Hibiki.en.html");
  // The file has to go first, because a folder cannot be created under a name that is taken. The
  // English locale then falls back to the Japanese page.
  fs::remove(dir / "Hibiki.en.html");
  fs::create_directory(dir / "Hibiki.en.html");  // a folder is no page
  EXPECT_EQ(FindHelpPage(folder, "en_US"), folder + "Hibiki.html");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hibiki
