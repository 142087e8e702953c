#include "app/FileListView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/ScreenPainter.h"
#include "files/CurrentFiles.h"

namespace hibiki::app {

TFileListView::TFileListView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFileListView::SetFiles(TCurrentFiles* files, std::function<std::string()> currentPath) {
  files_ = files;
  currentPath_ = std::move(currentPath);
}

void TFileListView::SetRowHeight(int height) {
  rowHeight_ = std::max(height, 8);
  update();
}

void TFileListView::SetRowCount(int32_t rows) {
  rows_ = std::max(rows, 0);
  update();
}

void TFileListView::SetRow(int32_t row) {
  row_ = row;
  update();
}

void TFileListView::SetTopRow(int32_t row) {
  top_ = std::max(row, 0);
  update();
}

int32_t TFileListView::VisibleRowCount() const { return std::max(height() / rowHeight_, 1); }

int32_t TFileListView::RowAtPoint(int32_t x, int32_t y) const {
  if (x < 0 || x >= width() - kListScrollWidth || y < 0) return -1;
  const int32_t row = top_ + y / rowHeight_;
  return row < rows_ ? row : -1;
}

void TFileListView::InvalidateRow(int32_t /*row*/) { update(); }

void TFileListView::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  if (picture_.Width() != width() || picture_.Height() != height()) picture_.SetSize(width(), height());
  TListView view;
  view.RowHeight = rowHeight_;
  view.FirstRow = top_;
  view.RowCount = rows_;
  view.Focused = window()->isActiveWindow();
  if (files_ != nullptr) {
    const std::string path = currentPath_ ? currentPath_() : std::string();
    for (int32_t i = top_; i < rows_ && i < top_ + VisibleRowCount(); ++i)
      view.Rows.push_back({files_->RowText(i, path), files_->GetKind(i), i == row_,
                           i == files_->PlayingRow()});
  }
  PaintFileList(picture_, view);
  QPainter painter(this);
  painter.drawImage(0, 0, QImage(picture_.Row(0), picture_.Width(), picture_.Height(),
                                 picture_.Width() * 3, QImage::Format_BGR888));
}

void TFileListView::mousePressEvent(QMouseEvent* event) {
  if (accepting && !accepting()) return;
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    if (onRightClick) onRightClick();
    return;
  }
  if (event->button() != Qt::LeftButton || files_ == nullptr) return;
  if (p.x() >= width() - kListScrollWidth) {
    // The scroll bar: a page up or down by where it was pressed.
    files_->ScrollPage(p.y() < height() / 2 ? -1 : 1, 0);
    return;
  }
  const int32_t row = RowAtPoint(p.x(), p.y());
  if (row >= 0) files_->SelectRow(row);
}

void TFileListView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onDoubleClick &&
      event->position().x() < width() - kListScrollWidth)
    onDoubleClick();
}

void TFileListView::wheelEvent(QWheelEvent* event) {
  if (onWheel) onWheel(event->angleDelta().y() > 0 ? -1 : 1, event->modifiers());
  event->accept();
}

}  // namespace hibiki::app
