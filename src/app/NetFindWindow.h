// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// NetFind: the online search window. A borderless tool window with the three
// term edits, a progress bar, "設定", "検索中止" and "X", the result grid and an
// information line; the search itself is TNetFind's (src/net).

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "net/NetFind.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace hibiki {
class IUiHost;
class TNetwork;
}  // namespace hibiki

namespace hibiki::app {

class TNetFindWindow final : public QWidget, public INetFindView {
 public:
  // open: opens a hit's virtual path in the file list (force-select).
  TNetFindWindow(IUiHost& host, TNetwork& network, std::function<void(const std::string&)> open,
                 QWidget* parent);
  ~TNetFindWindow() override;

  // The command: shows the window, starting a search when it was hidden.
  void OpenAndSearch();
  // Hides it (the setup dialog), stopping a running search.
  void HideWindow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowInformation(const std::string& text) override;
  void ShowProgress(int32_t position, int32_t maximum) override;
  void ResultsChanged() override;
  void RunningChanged(bool running) override;

  void StartSearch();
  void TermsEdited();
  void OpenSelected();
  void ShowSettingsMenu();
  void LayOutColumns();
  void SaveGeometry();
  std::string Term(const QLineEdit* edit) const;

  std::unique_ptr<TNetFind> find_;
  std::function<void(const std::string&)> open_;
  QLineEdit* file_ = nullptr;
  QLineEdit* title1_ = nullptr;
  QLineEdit* title2_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* settings_ = nullptr;
  QPushButton* stop_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLabel* information_ = nullptr;
  QPoint dragOffset_;
  size_t shownHits_ = 0;
};

}  // namespace hibiki::app
