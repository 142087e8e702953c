/*
 * Keeps a short list of text lines and redraws them all into an off-screen picture at each paint,
 * then copies that to the window.
 */
#include "app/SplashWindow.h"

#include <QPainter>

#include "app/ScreenPainter.h"

namespace hibiki::app {

TSplashWindow::TSplashWindow(int left, int top)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(320, 240) {
  setGeometry(left, top, 320, 240);
  lines_ = {"Hibiki for X680x0 version 2.60", "-2017/05/19-", "display: Qt " QT_VERSION_STR, "",
            "C>bootseq.x"};
}

void TSplashWindow::AddLine(const std::string& line) {
  lines_.push_back(line);
  // The five opening lines stay; a fifteenth line pushes out the oldest added one, at index 5.
  if (lines_.size() > 14) lines_.erase(lines_.begin() + 5);
  // Paints at once, without waiting for the event loop.
  if (isVisible()) repaint();
}

void TSplashWindow::paintEvent(QPaintEvent*) {
  PaintSplash(picture_, lines_);
  QPainter painter(this);
  painter.drawImage(0, 0, QImage(picture_.Row(0), picture_.Width(), picture_.Height(),
                                 picture_.Width() * 3, QImage::Format_BGR888));
}

}  // namespace hibiki::app
