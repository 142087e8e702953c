// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's texts in the active language: Qt's translator over
// translations/hibiki_en.qm (built from the same file as the core's table).
// Widgets take their texts through UiText, which asks Qt's translation system;
// texts that come from the core are already in the active language.

#include <QString>

namespace hibiki::app {

// The one context of the program's translation file.
inline constexpr const char* kTextContext = "Hibiki";

// Installs the English translator when the active language is English and removes
// it otherwise (for Japanese, Qt's own Japanese texts when the distribution has them); false when
// English is wanted and the .qm file cannot be read (the window then shows its source texts).
// Windows opened afterwards show the language.
bool ApplyProgramLanguage();
// Where the translator's file is looked for.
QString TranslationFilePath();

// A widget's text: the Japanese source text in the active language.
QString UiText(const char* source);

}  // namespace hibiki::app
