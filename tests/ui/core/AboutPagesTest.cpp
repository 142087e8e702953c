// SPDX-License-Identifier: GPL-3.0-or-later
// The about window's pages: their order, the line ends, and which lines of the
// URL page are links.
#include <gtest/gtest.h>

#include <atomic>

#include "drivers/DriverTable.h"
#include "engine/driver/SndDrv.h"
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
  ASSERT_GE(pages.UrlLines.size(), 3u);
  EXPECT_EQ(pages.UrlLines[2], ProgramHomePage());  // the program's own page comes first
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

// A driver that only credits itself; Open fails for the "missing" one.
std::atomic<int> gOpenCredits{0};
class TCreditAdapter final : public TDriverAdapter {
 public:
  TCreditAdapter(IDriverContext& c, std::string credits, bool opens)
      : TDriverAdapter(c), credits_(std::move(credits)), opens_(opens) {}
  bool Open(int32_t) override {
    open_ = opens_;
    if (open_) ++gOpenCredits;
    return open_;
  }
  void Close() override {
    if (open_) --gOpenCredits;
    open_ = false;
  }
  void ApplySettings() override {}
  bool LoadAndPlay() override { return false; }
  void Render(int16_t*, int32_t, int32_t) override {}
  void Poll() override {}
  void StartFadeout() override {}
  void Stop() override {}
  void Seek(int32_t) override {}
  void SetChannelMute(int, bool) override {}
  void SetTempo(int32_t) override {}
  void GetTrackInfo(TVisual&) override {}
  void GetSongInfo(TVisual&) override {}
  int32_t GetPosition() override { return 0; }
  int32_t GetLength() override { return 1; }
  std::string GetCredits() override { return credits_; }

 private:
  std::string credits_;
  bool opens_;
  bool open_ = false;
};

TDriverRow CreditRow(DriverMode mode, const char* name, bool opens) {
  TDriverRow r = *FindDriverRow(mode);
  r.name = name;
  r.create = opens ? [](IDriverContext& c) -> std::unique_ptr<TDriverAdapter> {
    return std::make_unique<TCreditAdapter>(c, "first line\r\nsecond line\r\n", true);
  }
  : [](IDriverContext& c) -> std::unique_ptr<TDriverAdapter> {
      return std::make_unique<TCreditAdapter>(c, "never read", false);
    };
  return r;
}

// Both MDX drivers are credited on their page, the one not loaded read through an
// adapter opened for the page alone; a driver that cannot open says so.
TEST(AboutPagesTest, DriverPagesCreditEveryDriverOfTheirGroup) {
  RegisterDriverRow(CreditRow(dmKagura, "First", true));
  RegisterDriverRow(CreditRow(dmMXDRVg, "Second", true));
  RegisterDriverRow(CreditRow(dmSPC, "Gone", false));
  const TAboutPages pages = BuildAboutPages();
  ResetDriverRows();
  ASSERT_GE(pages.TextPages.size(), 5u);
  EXPECT_EQ(pages.TextPages[1].Name, "MXDRV");
  EXPECT_EQ(pages.TextPages[1].Text,
            "[First]\nfirst line\nsecond line\n\n[Second]\nfirst line\nsecond line\n");
  EXPECT_EQ(pages.TextPages[4].Name, "SPC");
  EXPECT_EQ(pages.TextPages[4].Text, "no driver library\n");
  EXPECT_EQ(gOpenCredits, 0);  // every reading adapter was closed again
  EXPECT_FALSE(sdIsDriverLoaded(dmKagura));
  EXPECT_FALSE(sdIsDriverLoaded(dmMXDRVg));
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
