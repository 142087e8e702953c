// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>

#include "TestCanvas.h"
#include "TestRasteriser.h"
#include "gfx/TitleText.h"

namespace hibiki::test {
namespace {

constexpr int S = TFontPack::kGlyphSize;

TEST(Escapes, X68000Console) {
  const uint32_t given = 0x123456;
  TTextAttributes plain;
  plain.Text = given;
  struct Case {
    const char* sequence;
    uint32_t text;
    bool bold, reverse;
  } cases[] = {
      {"[31m", 0x00E3E7, false, false}, {"[1;31m", 0x00E3E7, true, false},
      {"[44m", 0x000000, true, true},   {"[42m", 0xE7E300, false, true},
      {"[37m", 0xFFFFFF, true, false},  {"[0m", given, false, false},
      {"[7m", given, false, true},      {"[2J", given, false, false},  // not a colour
  };
  for (const auto& c : cases) {
    const auto a = ApplyEscape(plain, c.sequence, 1, given);
    EXPECT_EQ(a.Text, c.text) << c.sequence;
    EXPECT_EQ(a.Bold, c.bold) << c.sequence;
    EXPECT_EQ(a.Reverse, c.reverse) << c.sequence;
  }
}

TEST(Escapes, Pc98ResetsFirst) {
  TTextAttributes bold;
  bold.Bold = true;
  bold.Text = 0x00FF00;
  auto a = ApplyEscape(bold, "[31m", 2, 0xABCDEF);
  EXPECT_EQ(a.Text, 0x0000FFu);
  EXPECT_FALSE(a.Bold);
  a = ApplyEscape(bold, "[4;2;45m", 2, 0xABCDEF);
  EXPECT_EQ(a.Text, 0xFF00FFu);
  EXPECT_TRUE(a.Underline && a.VerticalLines && a.Reverse);
  a = ApplyEscape(bold, "[8;21m", 2, 0xABCDEF);
  EXPECT_TRUE(a.Secret);
  EXPECT_EQ(a.Text, 0x00FFFFu);
  a = ApplyEscape(bold, "[0003m", 2, 0xABCDEF);  // stops growing at 100: "0003" is 3
  EXPECT_EQ(a.Text, 0xABCDEFu);
  a = ApplyEscape(bold, "[m", 0, 0xABCDEF);
  EXPECT_EQ(a.Text, 0xABCDEFu);
  EXPECT_FALSE(a.Bold);
}

class TitleTextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("hibiki-title-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  TTitleText::TFontMatcher Matcher(bool japanese = true) {
    return [this, japanese](const std::string&) {
      auto m = TestFont(japanese);
      last = static_cast<TTestRasteriser*>(m.Rasteriser.get());
      return m;
    };
  }

  std::filesystem::path folder;
  TTestRasteriser* last = nullptr;
};

TEST_F(TitleTextFixture, EscapeColoursX68000AndFullWidthCharacters) {
  TTitleText title(folder, Matcher());
  TPicture picture(300, 18, 0x202020);
  // ESC[31m "A", ESC[0m, X68000 code 0xF241 (drawn at half height in the lower
  // half of the work picture), a full-width あ and "X".
  const std::string text = "\x1b[31mA\x1b[0m\xF2\x41\x82\xA0X";
  title.DrawTitleText(picture, 0, 0, "Font", 1, false, 0, 0xFFFFFF, text, -1);
  // The bar across A at row 9 (work rows 17..19): full, in the escape's colour.
  const uint8_t* p = picture.Pixel(4, 9);
  EXPECT_EQ(p[2], (255 - 255) * 0x20 / 256 + 255 * 0xE7 / 256);
  EXPECT_EQ(p[1], 255 * 0xE3 / 256);
  EXPECT_EQ(p[0], 0);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->calls.size(), 4u);
  // The line leaves the cell's first and last rows blank: work rows 3..32.
  EXPECT_EQ(last->calls[1].Height, 15);
  EXPECT_EQ(last->calls[1].Y, 18);
  EXPECT_EQ(last->calls[2].Text, "あ");
  EXPECT_EQ(last->calls[2].Height, 2 * S - 6);
  // Cells: A at 0, the X68000 code at 9, あ at 18..35, X at 36.
  EXPECT_EQ(picture.ColourAt(36 + 4, 9), 0xFFFFFFu);
  EXPECT_TRUE(MatchesGolden(picture, 0xa78fab99e65ddbe1ull, "title_escapes"));
}

TEST_F(TitleTextFixture, ModeZeroDropsSequencesAndStopsAtTheLastWholeCell) {
  TTitleText title(folder, Matcher());
  TPicture picture(100, 18, 0);
  title.DrawTitleText(picture, 0, 0, "Font", 0, true, 0x010101, 0x00FF00, "\x1b[31mXXXXXXXX", 40);
  // Four cells of 9 fit in 40 pixels; the escape sequence drew nothing.
  EXPECT_EQ(last->calls.size(), 1u);  // one glyph rendered: X
  EXPECT_EQ(picture.ColourAt(36 + 4, 9), 0x010101u);
  EXPECT_NE(picture.ColourAt(27 + 4, 9), 0x010101u);
  EXPECT_EQ(GreenOf(picture.ColourAt(4, 9)), 254);
  EXPECT_EQ(RedOf(picture.ColourAt(4, 9)), 0);
}

TEST_F(TitleTextFixture, NextRunReadsTheCacheInsteadOfRendering) {
  TPicture first(200, 18), second(200, 18);
  {
    TTitleText title(folder, Matcher());
    title.DrawTitleText(first, 0, 0, "ＭＳ 明朝", 2, false, 0, 0xFFFFFF, "\x1b[1mAB\x82\xA0", -1);
    EXPECT_EQ(last->calls.size(), 3u);
  }
  EXPECT_TRUE(std::filesystem::exists(FontCacheFile(folder, "ＭＳ 明朝")));
  TTitleText title(folder, Matcher());
  title.DrawTitleText(second, 0, 0, "ＭＳ 明朝", 2, false, 0, 0xFFFFFF, "\x1b[1mAB\x82\xA0", -1);
  EXPECT_TRUE(last->calls.empty());
  EXPECT_EQ(first, second);
}

TEST_F(TitleTextFixture, DamagedCacheIsRebuilt) {
  std::filesystem::create_directories(folder / "FontCache");
  {
    std::ofstream bad(FontCacheFile(folder, "F"), std::ios::binary);
    bad << "\x12\x01"
           "F"
           "garbage that is no glyph stream at all";
  }
  TPicture picture(100, 18);
  {
    TTitleText title(folder, Matcher());
    title.DrawTitleText(picture, 0, 0, "F", 0, false, 0, 0xFFFFFF, "A", -1);
    EXPECT_EQ(last->calls.size(), 1u);
  }
  auto pack = TFontPack::Load(FontCacheFile(folder, "F"));
  ASSERT_TRUE(pack);
  EXPECT_TRUE(pack->Has('A' << 8));
}

TEST_F(TitleTextFixture, MissingJapaneseFontGivesOneNotice) {
  TTitleText title(folder, Matcher(false));
  TPicture picture(100, 18);
  title.DrawTitleText(picture, 0, 0, "F", 0, false, 0, 0xFFFFFF, "A", -1);
  const auto notice = title.TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_NE(notice->find("フォント"), std::string::npos);
  title.DrawTitleText(picture, 0, 0, "G", 0, false, 0, 0xFFFFFF, "A", -1);
  EXPECT_FALSE(title.TakeNotice());
}

// fontconfig keeps its configuration until FcFini; the test program gives it
// back so the leak checker sees only the program's own memory.
class FontconfigTeardown : public ::testing::Environment {
 public:
  void TearDown() override { FcFini(); }
};
const auto* const kFontconfigTeardown = ::testing::AddGlobalTestEnvironment(new FontconfigTeardown);

TEST(SystemFont, JapaneseGlyphsComeOutOfTheInstalledFont) {
  auto font = MatchSystemFont("ＭＳ 明朝");
  if (!font.Rasteriser || !font.HasJapanese) GTEST_SKIP() << "no Japanese font installed";
  TFontPack pack("ＭＳ 明朝");
  const auto* g = pack.Glyph(0x82A0, *font.Rasteriser);  // あ
  ASSERT_NE(g, nullptr);
  int inked = 0;
  for (uint8_t c : *g) inked += c != 0;
  EXPECT_GT(inked, 20);
}

// Underscores and descenders of the installed face come out whole, inside the
// rows an 18-pixel strip shows between its frame lines.
TEST(SystemFont, UnderscoresAndDescendersStayInsideTheCell) {
  auto font = MatchSystemFont("ＭＳ 明朝");
  if (!font.Rasteriser) GTEST_SKIP() << "no font installed";
  constexpr int S = TFontPack::kGlyphSize;
  TFontPack pack("ＭＳ 明朝");
  for (char c : std::string("_gjpqy")) {
    const auto* g = pack.Glyph(static_cast<uint16_t>(c << 8), *font.Rasteriser);
    ASSERT_NE(g, nullptr) << c;
    int lowest = -1;
    for (int row = 0; row < S; ++row)
      for (int x = 0; x < S; ++x)
        if ((*g)[static_cast<size_t>(row * S + x)] != 0) lowest = row;
    // The ink reaches below the middle of the cell, and not into its last row.
    EXPECT_GT(lowest, S / 2 + 2) << c;
    EXPECT_LT(lowest, S - 1) << c;
    for (int x = 0; x < S; ++x) EXPECT_EQ((*g)[static_cast<size_t>(x)], 0) << c;
  }
}

// Real titles through the installed IPA Gothic face, compared with pictures
// checked by eye: the escape colours of both consoles, kana and kanji at full
// width, half-width text beside them. Another face or FreeType build draws other
// pixels, so the check runs only where the face is the one the pictures show.
TEST_F(TitleTextFixture, RealTitlesInTheIpaGothicFace) {
  const auto ipaGothic = [](const std::string&) { return MatchSystemFont("IPAGothic"); };
  {
    const auto font = ipaGothic("");
    std::error_code ec;
    if (!font.Rasteriser || std::filesystem::canonical(font.File, ec).filename() != "ipag.ttf")
      GTEST_SKIP() << "IPA Gothic is not installed";
  }
  struct Case {
    const char* name;
    int escapeMode;
    std::string text;
    uint64_t hash;
  } cases[] = {
      // X68000: a cyan title, then the console's default colour.
      {"title_x68000_kanji", 1,
       "\x1b[36m"
       "\x88\xAB\x96\x82\x8F\xE9\x83\x68\x83\x89\x83\x4C\x83\x85\x83\x89"
       "\x1b[m"
       " (C)KONAMI",
       0xb4ab3efb955254ecull},
      // PC-98: reverse green, full-width brackets and katakana, then hiragana.
      {"title_pc98_reverse", 2,
       "\x1b[7;32m"
       "\x81\x69\x82\x62\x81\x6A\x83\x52\x83\x69\x83\x7E"
       "\x1b[0m"
       " by "
       "\x82\xCB\x82\xCB\x82\xC1\x82\xC6",
       0xfe7d83a272bd841full},
  };
  for (const auto& c : cases) {
    TTitleText title(folder, ipaGothic);
    TPicture picture(320, 18, 0x102030);
    title.DrawTitleText(picture, 0, 0, "IPAGothic", c.escapeMode, false, 0x102030, 0xE0E0E0, c.text,
                        -1);
    EXPECT_TRUE(MatchesGolden(picture, c.hash, c.name));
  }
}

}  // namespace
}  // namespace hibiki::test
