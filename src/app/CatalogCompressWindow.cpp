// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CatalogCompressWindow.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ProgramTranslator.h"

namespace hibiki::app {
namespace {

// Shows five figures about the catalog files in a before and an after column, and runs the
// optimise and delete operations of logic_. The constructor builds the table, hands logic_ a
// progress callback, opens it and fills the first column; Optimise fills the second. The order of
// these names must match the rows that ShowStatistics writes.
constexpr const char* kRowNames[5] = {"ファイルサイズ", "データサイズ", "総エントリ数",
                                      "有効なエントリ数", "無効なエントリ数"};

}  // namespace

TCatalogCompressWindow::TCatalogCompressWindow(TCatalog& catalog, IUiHost& host, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      logic_(catalog, host),
      progress_(new QProgressBar(this)),
      delete_(new QPushButton(UiText("削除"), this)),
      optimise_(new QPushButton(UiText("最適化 (&D)"), this)),
      close_(new QPushButton(UiText("閉じる (&C)"), this)) {
  setWindowTitle(QStringLiteral("CatalogCompress"));
  auto* group = new QGroupBox(UiText("カタログインデックスファイル"), this);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(UiText("最適化前"), group), 0, 1, Qt::AlignRight);
  grid->addWidget(new QLabel(UiText("最適化後"), group), 0, 2, Qt::AlignRight);
  // Grid row 0 holds the headings and grid column 0 the names, so cell [row][column] sits one
  // further in both directions.
  for (int row = 0; row < 5; ++row) {
    grid->addWidget(new QLabel(UiText(kRowNames[row]), group), row + 1, 0);
    for (int column = 0; column < 2; ++column) {
      cells_[row][column] = new QLabel(group);
      cells_[row][column]->setMinimumWidth(80);
      cells_[row][column]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid->addWidget(cells_[row][column], row + 1, column + 1);
    }
  }
  // A range of 0 to 0 would make Qt show a moving busy bar; 0 to 1 with value 0 shows an empty
  // one.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(delete_);
  buttons->addStretch();
  buttons->addWidget(optimise_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  close_->setDefault(true);

  connect(optimise_, &QPushButton::clicked, this, &TCatalogCompressWindow::Optimise);
  connect(delete_, &QPushButton::clicked, this, &TCatalogCompressWindow::Delete);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  logic_.SetProgress([this](int64_t position, int64_t size) {
    // Index files stay far below 2 GiB; the bar works in kilobytes to be safe.
    progress_->setRange(0, static_cast<int>(std::max<int64_t>(size / 1024, 1)));
    // Position and size use the same unit: 5 MiB of 10 MiB gives 5120 of 10240. The lower limit of
    // 1 above avoids the busy bar for sizes under 1024 bytes.
    progress_->setValue(static_cast<int>(position / 1024));
    // The work runs on the window's own thread, so the bar is repainted only through this call.
    // User input is held back so that a click cannot start a second operation in the middle.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // Must come before the statistics and the button states are read, as they describe the opened
  // catalog.
  logic_.Open();
  ShowStatistics(0, logic_.Before());
  ShowStatistics(1, std::nullopt);
  optimise_->setEnabled(logic_.OptimiseEnabled());
  delete_->setEnabled(logic_.DeleteEnabled());
}

// Closes logic_ however the window ends, after a deletion too.
TCatalogCompressWindow::~TCatalogCompressWindow() { logic_.Close(); }

// Bounds are checked: an index outside the table throws std::out_of_range, and so does a negative
// one, which turns into a huge unsigned number.
QString TCatalogCompressWindow::Cell(int row, int column) const {
  return cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column))->text();
}

void TCatalogCompressWindow::ShowStatistics(int column,
                                            const std::optional<TCatalogStatistics>& stats) {
  const auto c = static_cast<size_t>(column);
  // No statistics means a blank column, as for the after column when the window opens.
  if (!stats) {
    for (auto& row : cells_) row[c]->clear();
    return;
  }
  cells_[0][c]->setText(QString::fromStdString(CatalogSizeText(stats->IndexFileSize)));
  cells_[1][c]->setText(QString::fromStdString(CatalogSizeText(stats->DataFileSize)));
  cells_[2][c]->setText(QString::number(stats->Total));
  cells_[3][c]->setText(QString::number(stats->Valid));
  cells_[4][c]->setText(QString::number(stats->Invalid));
}

void TCatalogCompressWindow::Optimise() {
  // The window stays disabled for the whole run, since the progress callback lets events through.
  setEnabled(false);
  logic_.Optimise();
  setEnabled(true);
  ShowStatistics(1, logic_.After());
}

void TCatalogCompressWindow::Delete() {
  // Closes only when logic_ returns true; otherwise the window stays open for another choice.
  if (logic_.Delete()) accept();
}

}  // namespace hibiki::app
