// SPDX-License-Identifier: GPL-3.0-or-later
// The about window's pages: their order, the line ends, and which lines of the
// URL page are links.
#include <gtest/gtest.h>

#include "ui/core/AboutPages.h"
#include "util/Version.h"

namespace hibiki {
namespace {

TEST(AboutPagesTest, PagesInOrderAndUrlLinesInGroupsOfThree) {
  const TAboutPages pages = BuildAboutPages();
  std::vector<std::string> names;
  for (const auto& page : pages.TextPages) {
    names.push_back(page.Name);
    EXPECT_EQ(page.Text.find('\r'), std::string::npos) << page.Name;
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Information", "MXDRV", "FMP", "PMD", "SPC", "FFT", "MP3"}));
  EXPECT_EQ(pages.TextPages[5].Text.front(), '\n');  // FFT and MP3 begin with an empty line
  EXPECT_EQ(pages.TextPages[6].Text.front(), '\n');
  ASSERT_EQ(pages.UrlLines.size() % 3, 0u);
  for (size_t i = 0; i < pages.UrlLines.size(); i += 3) {
    EXPECT_TRUE(pages.UrlLines[i].empty());
    EXPECT_FALSE(AboutLinkOfLine(pages.UrlLines[i + 1])) << pages.UrlLines[i + 1];
    EXPECT_TRUE(AboutLinkOfLine(pages.UrlLines[i + 2])) << pages.UrlLines[i + 2];
  }
}

// The first page names the program, its version and its licence above the
// driver report; the conversion page speaks of the formats that are written.
TEST(AboutPagesTest, InformationNamesVersionAndLicence) {
  const TAboutPages pages = BuildAboutPages();
  const std::string& info = pages.TextPages[0].Text;
  EXPECT_EQ(info.rfind(std::string("Hibiki ") + ProgramVersion() + "\n", 0), 0u) << info;
  EXPECT_NE(info.find("GPL-3.0-or-later"), std::string::npos);
  EXPECT_NE(info.find("DriverMode:"), std::string::npos);  // the driver report follows
  EXPECT_EQ(pages.TextPages[6].Text.find("not part"), std::string::npos);
}

TEST(AboutPagesTest, LinksAndLineEnds) {
  EXPECT_EQ(AboutLinkOfLine("http://example.org/"), "http://example.org/");
  EXPECT_EQ(AboutLinkOfLine("https://example.org/"), "https://example.org/");
  for (const char* line : {"", "FFTW (spectrum analyser)", " http://x", "http:/", "ftp://x"})
    EXPECT_FALSE(AboutLinkOfLine(line)) << line;
  EXPECT_EQ(NormaliseLineEnds("a\r\nb\rc\n\r\n"), "a\nb\nc\n\n");
}

}  // namespace
}  // namespace hibiki
