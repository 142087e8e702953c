// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SplashWindow.h"

#include <QFont>
#include <QPainter>

#include "util/Version.h"

namespace hibiki::app {

// Paints a console-like list of text lines in a fixed-size window. The constructor lays down five
// heading lines, AddLine puts further ones below them, and paintEvent draws the whole list afresh.
TSplashWindow::TSplashWindow(int left, int top)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setGeometry(left, top, 320, 240);
  lines_ = {std::string("Hibiki for X680x0 version ") + ProgramVersion(), "",
            "display: Qt " QT_VERSION_STR, "", "C>bootseq.x"};
}

void TSplashWindow::AddLine(const std::string& line) {
  lines_.push_back(line);
  // Drops the oldest added line, at index 5, and keeps the heading. Row 13 has its baseline at 16
  // * 13 + 18 = 226; a row 14 would be at 242, below the 240-pixel window.
  if (lines_.size() > 14) lines_.erase(lines_.begin() + 5);
  // repaint() draws at once, without waiting for the event loop.
  if (isVisible()) repaint();
}

void TSplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.setPen(Qt::white);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(QColor(200, 230, 245));
  for (size_t i = 0; i < lines_.size(); ++i)
    painter.drawText(QPoint(2, 16 * static_cast<int>(i) + 18), QString::fromStdString(lines_[i]));
}

}  // namespace hibiki::app
