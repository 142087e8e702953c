// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Texts.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "util/TextTable.h"

namespace hibiki {

namespace {

// The language chosen at start-up (and by the setup dialog); read by any thread.
std::atomic<TextLanguage> g_active{TextLanguage::Japanese};
// Kept apart from g_active, so that the setting "auto" can return to the locale's language after
// "ja" or "en" was forced.
std::atomic<TextLanguage> g_locale{TextLanguage::Japanese};

}  // namespace

std::string_view TranslationOf(std::string_view source, TextLanguage language) {
  if (language != TextLanguage::English) return {};
  const std::span<const TTextRow> rows = EnglishTextRows();
  // The binary search needs the rows in the byte order that string_view compares by. It stops at
  // the first row not below source, which may be another text, hence the equality test after it.
  const auto it =
      std::lower_bound(rows.begin(), rows.end(), source,
                       [](const TTextRow& row, std::string_view s) { return row.source < s; });
  if (it == rows.end() || it->source != source) return {};
  return it->translation;
}

// Returns either the caller's own pointer or one into the table, so the result lives only as long
// as source does when there is no translation. Relaxed loads are enough: the language is a lone
// value that announces no other data.
const char* Tr(const char* source) {
  if (source == nullptr) return "";
  const std::string_view t = TranslationOf(source, g_active.load(std::memory_order_relaxed));
  return t.empty() ? source : t.data();  // the table's texts are literals, NUL-terminated
}

std::string Tr(const std::string& source) {
  const std::string_view t = TranslationOf(source, g_active.load(std::memory_order_relaxed));
  return t.empty() ? source : std::string(t);
}

// Copies the text once from left to right and never rescans what it inserted. With args {"a",
// "b"}, "%2: %1 %3" becomes "b: a %3": a number without an argument stays as written. Only one
// digit is read, so "%12" is the first argument followed by "2".
std::string TrArgs(std::string_view source, std::initializer_list<std::string_view> args) {
  std::string_view text = TranslationOf(source, g_active.load(std::memory_order_relaxed));
  if (text.empty()) text = source;
  std::string out;
  out.reserve(text.size() + 16 * args.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(text[i + 1] - '1');
      if (n < args.size()) {
        out += *(args.begin() + n);
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The character after "ja" must end the language part, so a longer code that merely begins with
// "ja" counts as English.
TextLanguage LanguageOfLocale(std::string_view locale) {
  const bool japanese =
      locale.size() >= 2 && locale.substr(0, 2) == "ja" &&
      (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
  return japanese ? TextLanguage::Japanese : TextLanguage::English;
}

TextLanguage LanguageOfEnvironment() {
  // The first variable that is not empty decides alone: LC_ALL=C with LANG=ja_JP.UTF-8 gives
  // English, while an empty LC_ALL is passed over.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
  }
  return TextLanguage::English;
}

TextLanguage LanguageOfSetting(std::string_view setting, TextLanguage localeLanguage) {
  if (setting == kLanguageJapanese) return TextLanguage::Japanese;
  if (setting == kLanguageEnglish) return TextLanguage::English;
  return localeLanguage;
}

// The locale's language is stored first because the active one is then read back from it, and a
// later ApplyTextLanguageSetting falls back on it.
void FollowLocaleLanguage() {
  SetLocaleTextLanguage(LanguageOfEnvironment());
  SetTextLanguage(LocaleTextLanguage());
}

void SetLocaleTextLanguage(TextLanguage language) { g_locale.store(language); }
TextLanguage LocaleTextLanguage() { return g_locale.load(); }

// Needs the locale's language set beforehand; otherwise "auto" yields the initial Japanese.
void ApplyTextLanguageSetting(std::string_view setting) {
  SetTextLanguage(LanguageOfSetting(setting, LocaleTextLanguage()));
}

void SetTextLanguage(TextLanguage language) { g_active.store(language); }
TextLanguage ActiveTextLanguage() { return g_active.load(); }

}  // namespace hibiki
