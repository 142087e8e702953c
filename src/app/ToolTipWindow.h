// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool tip of a song started while the program is minimised: two lines at the
// work area's bottom-right corner, gone after five seconds or on a click.

#include <QWidget>

#include <string>

class QTimer;

namespace hibiki::app {

class TToolTipWindow final : public QWidget {
  Q_OBJECT
 public:
  TToolTipWindow();
  // path and title UTF-8; transparency 0..254 blends, anything else is opaque.
  void ShowSong(const std::string& path, const std::string& title, int transparency);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  QString line1_, line2_;
  QTimer* hide_;
};

}  // namespace hibiki::app
