// SPDX-License-Identifier: GPL-3.0-or-later
// With English chosen, the window's own texts are English: every widget of the
// dialogs, every menu caption, the tool tips and the messages. A text that was
// added without its translation shows up here as Japanese.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>

#include <filesystem>
#include <unistd.h>

#include "app/AboutWindow.h"
#include "app/CatalogCompressWindow.h"
#include "app/ColorPickDialog.h"
#include "app/FolderDialog.h"
#include "app/Id3Dialog.h"
#include "app/KeySetupDialog.h"
#include "app/MXDRVConfigDialog.h"
#include "app/ProgramTranslator.h"
#include "app/SetupDialog.h"
#include "app/VisSetupDialog.h"
#include "files/Catalog.h"
#include "ui/core/AboutPages.h"
#include "ui/core/PopupMenus.h"
#include "util/PlainUiHost.h"
#include "util/ProgramFolders.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki::app {
namespace {

namespace fs = std::filesystem;

// Builds each dialog and menu with English as the text language and fails on a shown text that
// still holds a Japanese character. ExpectEnglish gathers the strings of a live widget tree
// through ShownTexts and tests them with HasJapanese, while menus are walked as plain data with
// their captions put through Tr first. Language and install folder are process-wide, so the
// fixture sets them before a test builds a dialog and puts Japanese back afterwards. The last test
// switches back to Japanese to show that the change works in both directions.
bool HasJapanese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // The ranges are CJK punctuation with hiragana and katakana, then the unified ideographs, then
    // the full-width and half-width forms. The タ of "ID3タグ編集" is U+30BF and falls in the first
    // one.
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
        (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

// Every text a user reads on the widget and its children.
std::vector<QString> ShownTexts(QWidget& top) {
  // findChildren returns descendants only, so the top widget's own title and tool tip are put in
  // by hand.
  std::vector<QString> texts{top.windowTitle(), top.toolTip()};
  for (QWidget* w : top.findChildren<QWidget*>()) {
    texts.push_back(w->toolTip());
    // The casts are independent tests: a widget of another class gives a null pointer and adds
    // nothing, so each widget contributes just the kinds of text its class has.
    if (auto* label = qobject_cast<QLabel*>(w)) texts.push_back(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts.push_back(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts.push_back(group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) texts.push_back(edit->placeholderText());
    // Only the tab captions are read here; the widgets on the pages, hidden ones too, are
    // descendants and come up in the outer loop.
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < tabs->count(); ++i) texts.push_back(tabs->tabText(i));
    if (auto* combo = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i));
    // A cell that was never given an item returns null, so it is tested before its text is read.
    if (auto* table = qobject_cast<QTableWidget*>(w))
      for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
          if (table->item(r, c) != nullptr) texts.push_back(table->item(r, c)->text());
  }
  return texts;
}

void ExpectEnglish(QWidget& top, const char* what) {
  for (const QString& text : ShownTexts(top))
    EXPECT_FALSE(HasJapanese(text)) << what << ": " << text.toStdString();
}

void ExpectEnglishMenu(const TPopupMenu& menu) {
  for (const TPopupMenuItem& item : menu) {
    // The menu data keeps the untranslated caption, so it goes through Tr as it does when the
    // window shows it. The failure message prints the source text, which is the one to look up in
    // the translation.
    EXPECT_FALSE(HasJapanese(QString::fromStdString(Tr(item.Caption)))) << item.Caption;
    EXPECT_FALSE(HasJapanese(QString::fromStdString(Tr(item.UnavailableReason))))
        << item.UnavailableReason;
    // Submenus are checked by the same function; an item without any ends the recursion with an
    // empty loop.
    ExpectEnglishMenu(item.Items);
  }
}

class EnglishTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hibiki_english_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    host_.SetQuiet(true);
    SetInstallFolder(std::string(HIBIKI_BIN_DIR) + "/");
    SetTextLanguage(TextLanguage::English);
    // The language is chosen first and then applied. A failure stops the test here and prints the
    // path of the translation file, as every later check would fail without it.
    ASSERT_TRUE(ApplyProgramLanguage()) << TranslationFilePath().toStdString();
  }
  void TearDown() override {
    // The next test in this process must not inherit English, so the choice is reset and then
    // applied again.
    SetTextLanguage(TextLanguage::Japanese);
    ApplyProgramLanguage();
    SetInstallFolder("");
    fs::remove_all(dir_);
  }
  std::string Ini() const { return (dir_ / "Hibiki.ini").string(); }
  fs::path dir_;
  PlainUiHost host_;
};

// Each window has its own block, so it is destroyed before the next one is built, and its label
// names it in a failure.
TEST_F(EnglishTextsTest, EveryDialogShowsEnglish) {
  {
    TSetupDialog dialog(host_, Ini(), nullptr);
    ExpectEnglish(dialog, "setup");
  }
  {
    TVisSetupDialog dialog(host_, Ini(), nullptr);
    ExpectEnglish(dialog, "visual setup");
  }
  {
    TKeyDef keys;
    TKeySetupDialog dialog(keys, nullptr);
    ExpectEnglish(dialog, "key setup");
  }
  {
    TMXDRVConfigDialog dialog(host_, Ini(), nullptr);
    ExpectEnglish(dialog, "MXDRV setup");
  }
  {
    // The window takes the catalog, so the catalog is declared first and is destroyed last.
    TCatalog catalog(host_);
    TCatalogCompressWindow window(catalog, host_, nullptr);
    ExpectEnglish(window, "catalog");
  }
  {
    TFolderDialog dialog(host_, QString(), nullptr);
    ExpectEnglish(dialog, "folder chooser");
  }
  {
    TColorPick dialog(host_, 0x336699, nullptr);
    ExpectEnglish(dialog, "colour picker");
  }
  {
    TId3Dialog dialog(TID3{}, nullptr);
    ExpectEnglish(dialog, "ID3 tag");
  }
  {
    // The about window's names and buttons (the libraries' own credits are theirs).
    TAboutWindow window(BuildAboutPages(), {}, nullptr);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i)
        EXPECT_FALSE(HasJapanese(tabs->tabText(i))) << tabs->tabText(i).toStdString();
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
      EXPECT_FALSE(HasJapanese(button->text())) << button->text().toStdString();
  }
}

TEST_F(EnglishTextsTest, EveryMenuShowsEnglish) {
  for (const int32_t menu : {206, 208, 209, 212, 213, 500, 804}) {
    SCOPED_TRACE(menu);
    const TPopupMenu items = BuildPopupMenu(menu);
    // An empty menu would pass the walk below without a single check, so it counts as a failure.
    EXPECT_FALSE(items.empty());
    ExpectEnglishMenu(items);
  }
}

TEST_F(EnglishTextsTest, JapaneseIsShownAgainWhenChosen) {
  SetTextLanguage(TextLanguage::Japanese);
  ApplyProgramLanguage();
  TId3Dialog dialog(TID3{}, nullptr);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "ID3タグ編集");
  // Qt's own buttons too, where the distribution's Qt translations are installed.
  QTranslator probe;
  // The probe only finds out whether the file can be loaded and is never installed. GTEST_SKIP
  // leaves the test here, after the window title has already been checked.
  if (!probe.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    GTEST_SKIP() << "no Qt translations installed";
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  // The caption may come with or without the mnemonic mark, so both English spellings are ruled
  // out.
  EXPECT_NE(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "&Cancel");
  EXPECT_NE(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancel");
}

}  // namespace
}  // namespace hibiki::app
