// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FloatingFileWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/SystemMove.h"
#include "ui/core/MainLayout.h"
#include "util/Settings.h"

namespace hibiki::app {
namespace {

// Runs a frameless tool window that carries the file list, paints a cached frame around it and
// handles its own moving and resizing. A press picks move or resize and first offers the drag to
// the window system; if that declines, the mouse moves compute a new rectangle from the one at the
// press, run it through the docking functions and report it through onGeometry. These two helpers
// convert between the rectangle types: QRect's right() is the last pixel inside, so the far edges
// are built from position plus size, and left 10 with width 100 gives a right edge of 110.
TRect T(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
QRect Q(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

}  // namespace

TFloatingFileWindow::TFloatingFileWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setWindowTitle(QStringLiteral("Hibiki - File List"));
  setMinimumSize(160, 80);
  setFocusPolicy(Qt::StrongFocus);
}

void TFloatingFileWindow::TakeList(QWidget* list) {
  list_ = list;
  list_->setParent(this);
  // The frame takes 2 pixels at the left, 16 at the right, 16 at the top and 20 at the bottom; at
  // the minimum size of 160 x 80 the list gets 142 x 44. resizeEvent() repeats these numbers, so
  // change both together.
  list_->setGeometry(2, 16, width() - 18, height() - 36);
  list_->show();
}

void TFloatingFileWindow::paintEvent(QPaintEvent*) {
  // The frame is drawn again only when the size differs. RedrawFrame() relies on this by swapping
  // in an empty picture.
  if (picture_.Width() != width() || picture_.Height() != height()) {
    picture_.SetSize(width(), height());
    if (drawFrame)
      drawFrame(picture_);
    else
      picture_.Fill(0);
  }
  QPainter painter(this);
  // QImage wraps the picture's memory without copying it, so the rows have to follow one another
  // without padding, three bytes to a pixel with blue first.
  painter.drawImage(0, 0,
                    QImage(picture_.Row(0), picture_.Width(), picture_.Height(),
                           picture_.Width() * 3, QImage::Format_BGR888));
}

void TFloatingFileWindow::resizeEvent(QResizeEvent*) {
  // The list may have been given another parent since TakeList(); its size is then that parent's
  // business.
  if (list_ != nullptr && list_->parentWidget() == this)
    list_->setGeometry(2, 16, width() - 18, height() - 36);
}

void TFloatingFileWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  // The lower right 18 x 18 pixels are the resize grip; a press elsewhere on the window moves it.
  drag_ = p.x() >= width() - 18 && p.y() >= height() - 18 ? TDrag::Resize : TDrag::Move;
  if (StartSystemDrag(*this, drag_ == TDrag::Resize ? Qt::Edges(Qt::BottomEdge | Qt::RightEdge)
                                                    : Qt::Edges())) {
    drag_ = TDrag::None;
    return;
  }
  pressGlobal_ = event->globalPosition().toPoint();
  // Each move is measured from this rectangle and not from the current one, so docking and the
  // minimum size do not add up over the events of a drag.
  pressRect_ = geometry();
}

void TFloatingFileWindow::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == TDrag::None) return;
  const QPoint d = event->globalPosition().toPoint() - pressGlobal_;
  const QRect main = mainRect ? mainRect() : QRect();
  const bool dock = MainINI.CompactWindow.FlortDockMain;
  QRect next = pressRect_;
  if (drag_ == TDrag::Move) {
    next.moveTopLeft(pressRect_.topLeft() + d);
    next = Q(DockFloating(T(next), T(main), dock, &docked_));
  } else {
    next.setSize(QSize(std::max(pressRect_.width() + d.x(), 160),
                       std::max(pressRect_.height() + d.y(), 80)));
    next.setWidth(DockFloatingWidth(next.width(), main.width(), docked_));
  }
  setGeometry(next);
  if (onGeometry) onGeometry(next);
}

void TFloatingFileWindow::mouseReleaseEvent(QMouseEvent*) { drag_ = TDrag::None; }

void TFloatingFileWindow::keyPressEvent(QKeyEvent* event) {
  if (onKey) onKey(event, true);
}

void TFloatingFileWindow::keyReleaseEvent(QKeyEvent* event) {
  if (onKey) onKey(event, false);
}

}  // namespace hibiki::app
