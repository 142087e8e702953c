// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title catalog's optimise window (command 211): the statistics of the
// catalog files before and after, optimising and deleting, over TCatalogCompress.

#include <QDialog>

#include <array>

#include "files/CatalogCompress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace hibiki::app {

class TCatalogCompressWindow final : public QDialog {
  Q_OBJECT
 public:
  // Runs the opening checks (their messages go through host) before it is shown.
  TCatalogCompressWindow(TCatalog& catalog, IUiHost& host, QWidget* parent);
  ~TCatalogCompressWindow() override;

  QPushButton* OptimiseButton() const { return optimise_; }
  QPushButton* DeleteButton() const { return delete_; }
  // The text of a statistics cell (row 0..4, column 0 before, 1 after).
  QString Cell(int row, int column) const;

 private:
  void ShowStatistics(int column, const std::optional<TCatalogStatistics>& stats);
  void Optimise();
  void Delete();

  TCatalogCompress logic_;
  std::array<std::array<QLabel*, 2>, 5> cells_{};
  QProgressBar* progress_;
  QPushButton* delete_;
  QPushButton* optimise_;
  QPushButton* close_;
};

}  // namespace hibiki::app
