// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the program's texts: the locale and the setting choose it, a
// Japanese source text is shown as it stands or as its English translation, and
// variable parts go into placeholders in either language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "util/TextTable.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

// A text of the translation file, and its English.
constexpr const char* kDeviceFailed =
    "音声デバイスの初期化に失敗しました。\r\n一時的に無音ドライバに切り替えました。";

class TextsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetLocaleTextLanguage(TextLanguage::Japanese);
    SetTextLanguage(TextLanguage::Japanese);
  }
};

TEST_F(TextsTest, LocaleNamesChooseTheLanguage) {
  struct TCase {
    const char* locale;
    TextLanguage language;
  };
  const TCase cases[] = {
      {"ja_JP.UTF-8", TextLanguage::Japanese},
      {"ja", TextLanguage::Japanese},
      {"ja_JP.eucJP", TextLanguage::Japanese},
      {"ja@euro", TextLanguage::Japanese},
      {"en_US.UTF-8", TextLanguage::English},
      {"C.UTF-8", TextLanguage::English},
      {"C", TextLanguage::English},
      {"POSIX", TextLanguage::English},
      {"", TextLanguage::English},
      {"jam", TextLanguage::English},
      {"de_DE", TextLanguage::English},
  };
  for (const TCase& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST_F(TextsTest, EnvironmentFollowsTheLocaleVariablesInTheirOrder) {
  struct TCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    TextLanguage language;
  };
  const TCase cases[] = {
      {"", "", "ja_JP.UTF-8", TextLanguage::Japanese},
      {"", "en_GB.UTF-8", "ja_JP.UTF-8", TextLanguage::English},
      {"ja_JP.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", TextLanguage::Japanese},
      {"", "", "", TextLanguage::English},
  };
  for (const TCase& c : cases) {
    setenv("LC_ALL", c.lcAll, 1);
    setenv("LC_MESSAGES", c.lcMessages, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(LanguageOfEnvironment(), c.language)
        << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
  }
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "ja_JP.UTF-8", 1);
  FollowLocaleLanguage();
  EXPECT_EQ(ActiveTextLanguage(), TextLanguage::Japanese);
  setenv("LANG", "en_US.UTF-8", 1);
  FollowLocaleLanguage();
  EXPECT_EQ(ActiveTextLanguage(), TextLanguage::English);
}

TEST_F(TextsTest, SettingForcesEitherLanguageAndAutoTakesTheLocale) {
  for (const TextLanguage locale : {TextLanguage::Japanese, TextLanguage::English}) {
    SetLocaleTextLanguage(locale);
    ApplyTextLanguageSetting(kLanguageJapanese);
    EXPECT_EQ(ActiveTextLanguage(), TextLanguage::Japanese);
    ApplyTextLanguageSetting(kLanguageEnglish);
    EXPECT_EQ(ActiveTextLanguage(), TextLanguage::English);
    ApplyTextLanguageSetting(kLanguageAuto);
    EXPECT_EQ(ActiveTextLanguage(), locale);
    ApplyTextLanguageSetting("klingon");  // a damaged value: as "auto"
    EXPECT_EQ(ActiveTextLanguage(), locale);
  }
}

TEST_F(TextsTest, SourceTextsShowInTheActiveLanguage) {
  EXPECT_STREQ(Tr(kDeviceFailed), kDeviceFailed);
  SetTextLanguage(TextLanguage::English);
  const std::string english = Tr(std::string(kDeviceFailed));
  EXPECT_NE(english, kDeviceFailed);
  EXPECT_FALSE(english.empty());
  EXPECT_STREQ(Tr(kDeviceFailed), english.c_str());
  // Texts without a translation (a song's title, a file name) stay as they are.
  EXPECT_STREQ(Tr("テスト曲"), "テスト曲");
  EXPECT_EQ(Tr(std::string("song.mdx")), "song.mdx");
  EXPECT_STREQ(Tr(nullptr), "");
}

TEST_F(TextsTest, PlaceholdersTakeTheVariablePartsInOnePass) {
  EXPECT_EQ(TrArgs("%1が%2個", {"曲", "3"}), "曲が3個");
  EXPECT_EQ(TrArgs("%2/%1", {"a", "b"}), "b/a");
  EXPECT_EQ(TrArgs("%1", {"%2"}), "%2");               // an argument is not read again
  EXPECT_EQ(TrArgs("100% %3 %", {"x"}), "100% %3 %");  // no such argument: kept
  EXPECT_EQ(TrArgs("", {}), "");
}

TEST_F(TextsTest, TableIsSortedWithOneRowPerSource) {
  const auto rows = EnglishTextRows();
  ASSERT_FALSE(rows.empty());
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(rows[i - 1].source, rows[i].source) << rows[i].source;
  for (const TTextRow& row : rows) EXPECT_FALSE(row.translation.empty()) << row.source;
}

}  // namespace
}  // namespace hibiki
