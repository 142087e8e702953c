// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "util/Cp932Text.h"

namespace hibiki {
namespace {

// Code-page-932 bytes of a UTF-8 literal.
std::string Sj(const char* utf8) { return Utf8ToCp932(utf8); }

TEST(ToolsText, LeadByteSet) {
  int leads = 0;
  for (int c = 0; c < 256; ++c) leads += !IsSingleByteChar(static_cast<uint8_t>(c));
  // 0x80..0x9F, 0xE0..0xEA, 0xED, 0xEE, 0xF0..0xF3, 0xFA..0xFC
  EXPECT_EQ(leads, 32 + 11 + 2 + 4 + 3);
  for (uint8_t c : {0x80, 0x9F, 0xE0, 0xEA, 0xED, 0xEE, 0xF0, 0xF3, 0xFA, 0xFC})
    EXPECT_FALSE(IsSingleByteChar(c)) << int(c);
  for (uint8_t c : {0x00, 0x7F, 0xA0, 0xDF, 0xEB, 0xEC, 0xEF, 0xF4, 0xF9, 0xFD, 0xFF})
    EXPECT_TRUE(IsSingleByteChar(c)) << int(c);
}

TEST(ToolsText, X68000Characters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\x80\x41", Sj("Ａ")},
      {"\xF2\x91", Sj("あ")},
      {"\xF0\xB1", Sj("ア")},
      {"\x80\x1C", Sj("→")},
      {"\xF3\x20", "  "},
      {"\x80\xFE", "fe"},
      {"\x80\xFF", "ff"},
      {"\x80\x87", Sj("ぁ")},
      {"\x80\xDF", Sj("゜")},
      {Sj("Ａ"), Sj("Ａ")},  // Windows Shift-JIS stays
      {"ab\x80\x41"
       "c",
       "ab" + Sj("Ａ") + "c"},
      {"x\x80", "x\x80"},  // a lead byte at the end stays
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertX68Chars(c.in), c.out);
}

TEST(ToolsText, X68000TableRowsAreWhole) {
  // The last entry of each row lands where the table says, so no row was cut or shifted.
  const char* lastOfRow[16] = {"SI", "↓",  "／", "？", "Ｏ", "＿", "ｏ", "￥",
                               "っ", "そ", "ッ", "ソ", "マ", "゜", "ま", "ff"};
  for (int r = 0; r < 16; ++r) {
    std::string code = {'\x80', static_cast<char>(r * 16 + 15)};
    const std::string expected = r == 0 || r == 15 ? std::string(lastOfRow[r]) : Sj(lastOfRow[r]);
    EXPECT_EQ(ConvertX68Chars(code), expected) << "row " << r;
  }
}

TEST(ToolsText, EscapeSequences) {
  EXPECT_EQ(StripEscapeSequences("\x1b[31mRed\x1b[m"), "Red");
  EXPECT_EQ(StripEscapeSequences("abc\x1b"), "abc\x1b");
  EXPECT_EQ(StripEscapeSequences("plain"), "plain");
  EXPECT_EQ(StripEscapeSequences("a\x1b*b\x1b@c"), "abc");
  // A two-byte character inside an escape is kept whole; its trail byte does not end it.
  EXPECT_EQ(StripEscapeSequences("\x1b[" + Sj("漢") + "1mX"), Sj("漢") + "X");
  EXPECT_EQ(StripEscapeSequences("\x1b[1mA\x82"), "A");  // lead byte at the end dropped
}

TEST(ToolsText, Blanks) {
  EXPECT_EQ(NormalizeSpaces("  a \t\r\n b | c "), "a b |c ");
  EXPECT_EQ(NormalizeSpaces(Sj("　") + "x"), "x");
  EXPECT_EQ(NormalizeSpaces("a" + Sj("　") + " b"), "a b");
  EXPECT_EQ(NormalizeSpaces(" \t "), "");
  EXPECT_EQ(NormalizeSpaces(""), "");
  EXPECT_EQ(NormalizeSpaces("ab\x82"), "ab");
}

TEST(ToolsText, FullWidthToHalfWidth) {
  EXPECT_EQ(FullWidthToHalf(Sj("ＭＤＸ　１")), "MDX" + Sj("　") + "1");
  EXPECT_EQ(FullWidthToHalf(Sj("ａｚ０９ＡＺ")), "az09AZ");
  EXPECT_EQ(FullWidthToHalf(Sj("あいう")), Sj("あいう"));  // lead 0x82, trail >= 0x9F
  EXPECT_EQ(FullWidthToHalf(Sj("Ａ") + "\x82"), "A");
  EXPECT_EQ(FullWidthToHalf("abc\x82"), "abc\x82");  // nothing to convert: unchanged
}

TEST(ToolsText, TitleOfAnX68000Song) {
  // ESC colour, X68000 full-width letters and kana, a full-width blank and tabs.
  const std::string title =
      "\x1b[36m\x80\x4D\x80\x44\x80\x58\x80\x20\t\t\xF2\x91\xF2\x92  " + Sj("曲") + "\x1b[m\r\n";
  EXPECT_EQ(NormalizeTitle(title), "MDX " + Sj("あい") + " " + Sj("曲") + " ");
}

TEST(ToolsText, Cp932Conversion) {
  EXPECT_EQ(Cp932ToUtf8(Sj("ドラゴン曲 abc")), "ドラゴン曲 abc");
  EXPECT_EQ(Cp932ToUtf8("\xB1\xB2"), "ｱｲ");  // half-width kana
  // Invalid bytes become U+FFFD, never a crash or lost text around them.
  EXPECT_EQ(Cp932ToUtf8("a\x80z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\xEF\xBF\xBD");
  EXPECT_EQ(Cp932ToUtf8(std::string("\0x", 2)), std::string("\0x", 2));
  EXPECT_EQ(Utf8ToCp932("a€b"), "a?b");
  EXPECT_EQ(Utf8ToCp932("a\xFF\xC3z"), "a??z");
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_FALSE(Cp932ToUtf8(all + all).empty());
}

TEST(ToolsText, Utf8IsToldFromOtherBytes) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},           {"plain", true},        {"テスト", true},
      {"\xF0\x9F\x8E\xB5", true},                   // U+1F3B5
      {"\x83\x65", false},  // code page 932
      {"\xC0\xAF", false},  // overlong "/"
      {"\x80", false},       {"\xE3\x83", false},  // cut short
      {"\xF5\x80\x80\x80", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << text;
}

TEST(ToolsText, Crc16) {
  EXPECT_EQ(Crc16(""), 0xFFFF);
  EXPECT_EQ(Crc16("123456789"), 0x374B);
}

TEST(ToolsText, LowerCaseKeepsTrailBytes) {
  // "ソ" is 0x83 0x5C and "ア" is 0x83 0x41: trail bytes that look like "\" and "A".
  EXPECT_EQ(LowerCaseCp932("PickBtn.BMP"), "pickbtn.bmp");
  EXPECT_EQ(LowerCaseCp932(Sj("アA")), Sj("ア") + "a");
}

}  // namespace
}  // namespace hibiki

namespace hibiki {
namespace {

// A driver's report mixes code page 932 titles with UTF-8 file names: each
// line is shown in UTF-8, whichever it was.
TEST(ReportText, EachLineIsShownInUtf8) {
  const std::string report = "Filename=ドラ.mdx (/m/ドラ.mdx)\nTitle   :" + Utf8ToCp932("朝の街角") +
                             "\n\nPDXFilename=no use.";
  EXPECT_EQ(ReportTextToUtf8(report),
            "Filename=ドラ.mdx (/m/ドラ.mdx)\nTitle   :朝の街角\n\nPDXFilename=no use.");
  EXPECT_EQ(ReportTextToUtf8(""), "");
}

}  // namespace
}  // namespace hibiki
