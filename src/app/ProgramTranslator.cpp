// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramTranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "util/ProgramFolders.h"
#include "util/TermLog.h"
#include "util/Texts.h"

namespace hibiki::app {

namespace {

// The installed translators (the program's, Qt's own); owned here so that a
// second call replaces them.
std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}
std::unique_ptr<QTranslator>& InstalledQt() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

// Qt's own texts (the standard buttons "OK", "Cancel", "Yes" of message boxes and
// dialogs) in Japanese, from the distribution's Qt translations when installed.
void ApplyQtLanguage() {
  std::unique_ptr<QTranslator>& installed = InstalledQt();
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  if (ActiveTextLanguage() != TextLanguage::Japanese) return;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
}

}  // namespace

QString TranslationFilePath() {
  return QString::fromStdString(InstallFolder() + "translations/hibiki_en.qm");
}

bool ApplyProgramLanguage() {
  ApplyQtLanguage();
  std::unique_ptr<QTranslator>& installed = Installed();
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  if (ActiveTextLanguage() != TextLanguage::English) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(TranslationFilePath())) {
    TermLog("Translation", "NotLoaded " + TranslationFilePath().toStdString());
    return false;
  }
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  return true;
}

QString UiText(const char* source) { return QCoreApplication::translate(kTextContext, source); }

}  // namespace hibiki::app
