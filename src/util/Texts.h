// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own texts in the language the user reads.
//
// Every text the program shows is written in the code in Japanese, as the
// program has always shown it; that text is the key of its translation in
// translations/hibiki_en.ts. The English texts are compiled in as a sorted table
// (generated from that file at build time), so looking one up costs a binary
// search when it is shown and nothing at start-up.
//
// Where a text is shown:
//   Tr(source)                 the text in the active language (the source when
//                              the language is Japanese or no translation exists)
//   TrArgs(source, {a, b})     the same with its variable parts: %1, %2 ... in
//                              the source (and in its translation) are replaced
//                              by the arguments, so the words around them can
//                              move in another language
//   TrNoop(source)             marks a text kept in a constant, translated where
//                              it is shown (the message boxes, the information
//                              line and the menus translate what reaches them)
// Titles and comments read from songs never go through these.
//
// The language: Japanese for a Japanese locale, English for any other, unless
// the setting Language forces "ja" or "en". Japanese until a front end chooses.
// Readable from any thread; chosen on the UI thread at start-up.

#include <initializer_list>
#include <string>
#include <string_view>

namespace hibiki {

enum class TextLanguage { Japanese, English };

// Marks a source text for the translation file; the text itself.
constexpr const char* TrNoop(const char* source) { return source; }

// The text in the active language.
const char* Tr(const char* source);
std::string Tr(const std::string& source);
// The text in the active language with %1..%9 replaced by args (in one pass: an
// argument holding "%1" stays as it is).
std::string TrArgs(std::string_view source, std::initializer_list<std::string_view> args);
// The translation of source into language ("" when English has none).
std::string_view TranslationOf(std::string_view source, TextLanguage language);

// The language of a locale name (LC_ALL, LC_MESSAGES, LANG): "ja", "ja_JP.UTF-8" ...
// are Japanese; every other name, "C" and "" included, English.
TextLanguage LanguageOfLocale(std::string_view locale);
// The language the environment asks for: the first set of LC_ALL, LC_MESSAGES, LANG.
TextLanguage LanguageOfEnvironment();

// The values of the setting Language.
inline constexpr const char* kLanguageAuto = "auto";
inline constexpr const char* kLanguageJapanese = "ja";
inline constexpr const char* kLanguageEnglish = "en";

// The language a setting value chooses: "ja" and "en" force one, anything else
// ("auto") takes the locale's.
TextLanguage LanguageOfSetting(std::string_view setting, TextLanguage localeLanguage);

// A front end's start: the environment's language becomes the locale's and the
// active one (until the settings file is read).
void FollowLocaleLanguage();
// The locale's language, told by a front end at its start (Japanese until then).
void SetLocaleTextLanguage(TextLanguage language);
TextLanguage LocaleTextLanguage();
// Makes the setting's choice the active language.
void ApplyTextLanguageSetting(std::string_view setting);
void SetTextLanguage(TextLanguage language);
TextLanguage ActiveTextLanguage();

}  // namespace hibiki
