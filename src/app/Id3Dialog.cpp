// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Id3Dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/ProgramTranslator.h"
#include "util/Cp932Text.h"

namespace hibiki::app {

// Edits one ID3 tag in a form: the code-page-932 texts are converted to UTF-8 for the fields, and
// Tag() converts them back and cuts them to the field size. CutCp932() steps through whole
// characters of one or two bytes and stops before one that would cross the limit: with 30 bytes
// allowed, 29 single-byte characters and then a two-byte one give 29 bytes. Its final min covers a
// text that ends in the first half of a pair, where the step runs past the end.
std::string CutCp932(const std::string& text, size_t bytes) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t n = IsSingleByteChar(text[at]) ? 1 : 2;
    if (at + n > bytes) break;
    at += n;
  }
  return text.substr(0, std::min(at, text.size()));
}

TId3Dialog::TId3Dialog(const TID3& tag, QWidget* parent) : QDialog(parent), tag_(tag) {
  setWindowTitle(UiText("ID3タグ編集"));
  auto* form = new QFormLayout(this);
  const char* labels[4] = {"タイトル", "アーティスト", "アルバム", "コメント"};
  const std::string* texts[4] = {&tag.Title, &tag.Artist, &tag.Album, &tag.Comment};
  for (int i = 0; i < 4; ++i) {
    fields_[i] = new QLineEdit(
        QString::fromStdString(Cp932ToUtf8(CutCp932(*texts[i], kTagFieldBytes))), this);
    counters_[i] = new QLabel(UiText("%1/30文字").arg(30), this);
    // i is captured by value because the function lives on in the connection after the loop has
    // ended.
    auto update = [this, i] {
      // Bytes of the converted text are counted, so three two-byte characters show as 6. Typing is
      // not limited, and the count can pass 30; the cut comes in Tag().
      const size_t bytes = Utf8ToCp932(fields_[i]->text().toStdString()).size();
      counters_[i]->setText(UiText("%1/30文字").arg(bytes));
    };
    connect(fields_[i], &QLineEdit::textChanged, this, update);
    // The field got its text before textChanged was connected, so the first count has to be made
    // by hand.
    update();
    auto* row = new QHBoxLayout;
    row->addWidget(fields_[i]);
    row->addWidget(counters_[i]);
    form->addRow(UiText(labels[i]), row);
  }
  genre_ = new QComboBox(this);
  for (const char* name : GenreNames()) genre_->addItem(QString::fromLatin1(name));
  // A genre number beyond the known names selects the first entry, and Tag() then returns that
  // entry's number.
  genre_->setCurrentIndex(tag.Genre < GenreNames().size() ? tag.Genre : 0);
  form->addRow(UiText("ジャンル"), genre_);
  year_ = new QComboBox(this);
  year_->setEditable(true);
  for (int y = 1980; y <= 2010; ++y) year_->addItem(QString::number(y));
  year_->setEditText(QString::fromStdString(tag.Year.substr(0, 4)));
  form->addRow(UiText("作成年"), year_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

TID3 TId3Dialog::Tag() const {
  // Starting from the tag passed in keeps whatever members the form does not edit.
  TID3 tag = tag_;
  std::string* texts[4] = {&tag.Title, &tag.Artist, &tag.Album, &tag.Comment};
  for (int i = 0; i < 4; ++i)
    *texts[i] = CutCp932(Utf8ToCp932(fields_[i]->text().toStdString()), kTagFieldBytes);
  // currentIndex() is -1 when nothing is selected; that is stored as 0.
  tag.Genre = static_cast<uint8_t>(std::max(0, genre_->currentIndex()));
  tag.Year = year_->currentText().left(4).toStdString();
  return tag;
}

}  // namespace hibiki::app
