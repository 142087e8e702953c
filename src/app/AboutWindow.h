// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about window ("Copyright", command 202): the driver report, the credits
// pages and the list of web addresses, over the core's TAboutPages.

#include <QDialog>

#include "ui/core/AboutPages.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace hibiki::app {

struct TAboutColours {
  uint32_t Background = 0x000000;  // 0x00BBGGRR
  uint32_t Text = 0xFFFFFF;
};

class TAboutWindow final : public QDialog {
  Q_OBJECT
 public:
  TAboutWindow(const TAboutPages& pages, TAboutColours colours, QWidget* parent);

  QTabWidget* Pages() const { return pages_; }
  QListWidget* UrlList() const { return list_; }
  QLabel* Link() const { return link_; }
  QPushButton* LinkButton() const { return button_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LineSelected();
  void OpenLink();

  QTabWidget* pages_;
  QListWidget* list_;
  QLabel* link_;
  QPushButton* button_;
};

}  // namespace hibiki::app
