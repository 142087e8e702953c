// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SkinFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "gfx/SkinPreview.h"
#include "ui/core/SkinChoice.h"
#include "util/Cp932Text.h"

namespace hibiki::app {
namespace {

// Skin files written on the original platform hold code-page-932 texts.
QString SkinText(const std::string& text) {
  const QString utf8 = QString::fromUtf8(text);
  // Bytes that are not valid UTF-8 decode to the replacement character, which selects the second
  // decoding. The code-page-932 bytes 83 58, for example, cannot start a UTF-8 sequence and so go
  // to Cp932ToUtf8.
  if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
  return QString::fromStdString(Cp932ToUtf8(text));
}

QImage ImageOf(const TPicture& picture) {
  if (picture.Empty()) return {};
  // The stride is given because the rows are packed: at width 5 a row takes 15 bytes, where Qt
  // would otherwise assume 16. This QImage only borrows the picture's memory, so the copy is what
  // lets the result outlive the picture.
  return QImage(picture.Row(0), picture.Width(), picture.Height(), picture.Width() * 3,
                QImage::Format_BGR888)
      .copy();
}

}  // namespace

TSkinPreviewWindow::TSkinPreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool),
      format_(new QLabel(this)),
      version_(new QLabel(this)),
      name_(new QLabel(this)),
      creator_(new QLabel(this)),
      date_(new QLabel(this)),
      pictureLabel_(new QLabel(this)),
      note_(new QLabel(this)) {
  setWindowTitle(QString::fromUtf8(TSkinFileDialogTexts::kPreviewTitle));
  // A fixed size keeps the picture area in place when a skin has no picture.
  pictureLabel_->setFixedSize(kSkinPreviewPictureWidth, kSkinPreviewPictureHeight);
  pictureLabel_->setStyleSheet(QStringLiteral("background: black"));
  note_->setWordWrap(true);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Format:"), format_);
  form->addRow(QStringLiteral("Version:"), version_);
  form->addRow(QStringLiteral("SkinName:"), name_);
  form->addRow(QStringLiteral("Creator:"), creator_);
  form->addRow(QStringLiteral("LastDate:"), date_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pictureLabel_);
  layout->addLayout(form);
  layout->addWidget(note_);
  // The window follows its size hint, so it grows and shrinks with the texts and the user cannot
  // resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSkinPreviewWindow::ShowSkin(const QString& path) {
  TSkinPreviewInfo info;
  std::string pictureError;
  // The selection can also be on a folder, or on nothing. The tests run left to right, so the
  // reader is called for regular files only.
  const bool isSkin = !path.isEmpty() && QFileInfo(path).isFile() &&
                      ReadSkinPreview(path.toStdString(), info, pictureError);
  // Drops whatever a failed read left in info, so the labels and the picture go blank together.
  if (!isSkin) info = {};
  format_->setText(SkinText(info.ID.Format));
  version_->setText(SkinText(info.ID.Version));
  name_->setText(SkinText(info.ID.SkinName));
  creator_->setText(SkinText(info.ID.Creator));
  date_->setText(SkinText(info.ID.LastDate));
  // Shown whether or not the read succeeded; it stays empty when no read was tried.
  note_->setText(QString::fromStdString(pictureError));
  picture_ = ImageOf(info.Preview);
  pictureLabel_->setPixmap(picture_.isNull() ? QPixmap() : QPixmap::fromImage(picture_));
}

QString TSkinPreviewWindow::Texts() const {
  // Five fields in a fixed order; an empty one still keeps its line. The note is not included.
  return QStringList{format_->text(), version_->text(), name_->text(), creator_->text(),
                     date_->text()}
      .join(QLatin1Char('\n'));
}

std::optional<std::string> RunSkinFileDialog(QWidget* parent) {
  const QString current = QString::fromStdString(SkinDialogStartFile());
  QFileDialog dialog(parent, QString::fromUtf8(TSkinFileDialogTexts::kTitle));
  // Qt's own dialog: the preview follows its selection.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(QString::fromUtf8(TSkinFileDialogTexts::kFilter));
  dialog.setDefaultSuffix(QString::fromUtf8(TSkinFileDialogTexts::kDefaultExtension));
  if (!current.isEmpty()) {
    dialog.setDirectory(QFileInfo(current).absolutePath());
    dialog.selectFile(current);
  }

  // Declared after the dialog and so destroyed before it; Qt drops the connection with it.
  TSkinPreviewWindow preview(parent);
  QObject::connect(&dialog, &QFileDialog::currentChanged, &preview, &TSkinPreviewWindow::ShowSkin);
  // The starting file was selected before the connection existed, so it is shown by hand.
  preview.ShowSkin(current);
  preview.show();
  if (parent != nullptr) preview.move(parent->frameGeometry().topRight());

  // exec() runs its own event loop, in which the preview keeps following the selection until the
  // dialog closes.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace hibiki::app
