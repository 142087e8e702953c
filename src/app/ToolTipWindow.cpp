// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ToolTipWindow.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace hibiki::app {

// Shows two lines of text in one reusable window. ShowSong stores the texts, sizes and places the
// window and starts the single-shot timer; the timer or a mouse press hides it again.
TToolTipWindow::TToolTipWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      hide_(new QTimer(this)) {
  hide_->setSingleShot(true);
  hide_->setInterval(5000);
  connect(hide_, &QTimer::timeout, this, &QWidget::hide);
}

void TToolTipWindow::ShowSong(const std::string& path, const std::string& title, int transparency) {
  line1_ = QString::fromStdString(path);
  line2_ = QString::fromStdString(title);
  const QFontMetrics metrics(font());
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The wider line plus 6 pixels on either side, held within the work area; a longer text is cut
  // off at the edge.
  const int width =
      std::min(std::max(metrics.horizontalAdvance(line1_), metrics.horizontalAdvance(line2_)) + 12,
               area.width() - 4);
  const int height = 2 * metrics.height() + 10;
  setGeometry(area.right() - 2 - width, area.bottom() - 2 - height, width, height);
  // 127 gives an opacity of about 0.5 and 0 an invisible window; -1 or 255 gives 1.0.
  setWindowOpacity(transparency >= 0 && transparency <= 254 ? transparency / 255.0 : 1.0);
  show();
  // Starting a running timer restarts it, so a new song gets the full time.
  hide_->start();
}

void TToolTipWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(20, 28, 48));
  p.setPen(QColor(54, 92, 128));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QFontMetrics metrics(font());
  p.setPen(QColor(120, 170, 210));
  p.drawText(6, 4 + metrics.ascent(), line1_);
  p.setPen(QColor(200, 230, 245));
  p.drawText(6, 6 + metrics.height() + metrics.ascent(), line2_);
}

void TToolTipWindow::mousePressEvent(QMouseEvent*) { hide(); }

}  // namespace hibiki::app
