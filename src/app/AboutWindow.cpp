// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutWindow.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "util/Texts.h"

namespace hibiki::app {
namespace {

// Builds a tabbed dialog from prepared page texts: one read-only text tab per page, then a tab
// listing web addresses. Selecting a line there puts its link in the label and enables the button;
// a double click, the label and the button all open that link through OpenLink. The button's
// enabled state doubles as the record of whether a link is selected.
QString Q(const std::string& text) { return QString::fromStdString(text); }
// Red sits in the lowest byte, the reverse of the CSS order: 0x0000FF becomes #ff0000.
QString CssColour(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF))
      .name();
}

}  // namespace

TAboutWindow::TAboutWindow(const TAboutPages& pages, TAboutColours colours, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      pages_(new QTabWidget(this)),
      list_(new QListWidget),
      link_(new QLabel),
      button_(new QPushButton(QString::fromStdString(Tr(std::string(kAboutLinkButton))))) {
  setWindowTitle(QString::fromUtf8(kAboutCaption));
  setSizeGripEnabled(true);
  resize(720, 420);  // the credit lines are pre-formatted and long
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  const QString style = QStringLiteral("background-color: %1; color: %2;")
                            .arg(CssColour(colours.Background), CssColour(colours.Text));

  for (const TAboutPage& page : pages.TextPages) {
    auto* text = new QPlainTextEdit(Q(page.Text));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setStyleSheet(style);
    pages_->addTab(text, Q(Tr(page.Name)));
  }

  auto* urlPage = new QWidget;
  for (const std::string& line : pages.UrlLines) list_->addItem(Q(line));
  list_->setStyleSheet(style);
  QFont linkFont = link_->font();
  linkFont.setUnderline(true);
  link_->setFont(linkFont);
  link_->setCursor(Qt::PointingHandCursor);
  // No line is selected yet; LineSelected enables the button once a line with a link is chosen.
  button_->setEnabled(false);
  auto* layout = new QVBoxLayout(urlPage);
  layout->setContentsMargins(8, 8, 8, 8);
  // The list, label and button were created without a parent. Adding them to this layout makes
  // urlPage their owner, and the tab widget owns urlPage.
  layout->addWidget(list_, 1);
  layout->addWidget(link_);
  layout->addWidget(button_, 0, Qt::AlignRight);
  pages_->addTab(urlPage, Q(pages.UrlPageName));
  pages_->setCurrentIndex(0);

  auto* main = new QVBoxLayout(this);
  main->addWidget(pages_);

  connect(list_, &QListWidget::currentRowChanged, this, [this] { LineSelected(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OpenLink(); });
  connect(button_, &QPushButton::clicked, this, [this] { OpenLink(); });
  // A plain QLabel has no clicked signal, so its mouse events are caught in eventFilter.
  link_->installEventFilter(this);
}

// Label and button change together here, and OpenLink relies on that. A line without a link, or no
// current line, empties the one and disables the other.
void TAboutWindow::LineSelected() {
  const QListWidgetItem* item = list_->currentItem();
  const std::optional<std::string> link =
      item != nullptr ? AboutLinkOfLine(item->text().toStdString()) : std::nullopt;
  link_->setText(link ? Q(*link) : QString());
  button_->setEnabled(link.has_value());
}

void TAboutWindow::OpenLink() {
  // A double click also arrives for lines without a link; the label is empty then and nothing must
  // be opened.
  if (!button_->isEnabled()) return;
  QDesktopServices::openUrl(QUrl(link_->text()));
}

bool TAboutWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == link_ && event->type() == QEvent::MouseButtonRelease) {
    OpenLink();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TAboutWindow::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape both close the window with the accepted result. The keys are taken before
  // QDialog could use Enter to press a default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace hibiki::app
