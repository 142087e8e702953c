// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileListView.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "files/CurrentFiles.h"
#include "ui/core/FileListRows.h"

namespace hibiki::app {
namespace {

// The rows end short of the scroll bar at the right edge.
constexpr int kListScrollWidth = 17;

}  // namespace

// WA_OpaquePaintEvent tells Qt not to clear the background before a paint, so paintEvent has to
// cover the whole area itself. Redraw() keeps that promise by filling the entire picture first,
// with or without a skin.
TFileListView::TFileListView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TFileListView::~TFileListView() = default;

void TFileListView::SetFiles(TCurrentFiles* files, std::function<std::string()> currentPath) {
  files_ = files;
  currentPath_ = std::move(currentPath);
  Changed();
}

// The skin is held by pointer, so it has to stay alive until another SetSkin call replaces it.
// Redraw() uses scroll_ without a null check once skin_ is set, which is why the two are set
// together here.
void TFileListView::SetSkin(const TCSkin& skin, std::shared_ptr<const TGridScrollPictures> bars,
                            IUiHost& host) {
  skin_ = &skin;
  scroll_ = std::make_unique<TGridScroll>(host, std::move(bars));
  scroll_->Attach(*this);
  Changed();
}

void TFileListView::SetText(TTextDrawer text, int rowHeight) {
  text_ = std::move(text);
  // The floor of 8 keeps the row height usable as a divisor: VisibleRowCount(), RowAtPoint() and
  // Metrics() all divide by it.
  rowHeight_ = std::max(rowHeight, 8);
  RowsFitChanged();
}

// For changes that the scroll bar depends on too. SetRow() and InvalidateRow() leave the bar
// alone, since nothing that Metrics() reports changes there.
void TFileListView::Changed() {
  dirty_ = true;
  if (scroll_) scroll_->Update();
  update();
}

void TFileListView::SetRowCount(int32_t rows) {
  rows_ = std::max(rows, 0);
  Changed();
}

void TFileListView::SetRow(int32_t row) {
  if (row == row_) return;
  row_ = row;
  dirty_ = true;
  update();
}

// Just the lower end is clamped here; a row past the end is stored as given. An unchanged row
// returns before TopRowChanged(), so the bar is told about real moves only.
void TFileListView::SetTopRow(int32_t row) {
  row = std::max(row, 0);
  if (row == top_) return;
  top_ = row;
  dirty_ = true;
  if (scroll_) scroll_->TopRowChanged();
  update();
}

// Counts whole rows and reports 1 even when the widget is lower than a row, whereas Metrics()
// hands the bar the plain quotient, which can be 0.
int32_t TFileListView::VisibleRowCount() const { return std::max(height() / rowHeight_, 1); }

int TFileListView::RowsWidth() const { return width() - kListScrollWidth; }

// Gives -1 for the scroll bar strip and for the space below the last row. With top_ 5 and a row
// height of 20, y = 45 gives 5 + 2 = row 7, or -1 when rows_ is 7 or less.
int32_t TFileListView::RowAtPoint(int32_t x, int32_t y) const {
  if (x < 0 || x >= RowsWidth() || y < 0) return -1;
  const int32_t row = top_ + y / rowHeight_;
  return row < rows_ ? row : -1;
}

void TFileListView::InvalidateRow(int32_t /*row*/) {
  dirty_ = true;
  update();
}

TGridMetrics TFileListView::Metrics() const {
  return {height(), 0, rows_, height() / rowHeight_, top_};
}

void TFileListView::resizeEvent(QResizeEvent*) { RowsFitChanged(); }

// The file list goes first, so that a top row it sets in response is in place before the bar is
// updated.
void TFileListView::RowsFitChanged() {
  if (files_ != nullptr) files_->GridResized();
  Changed();
}

void TFileListView::Redraw() {
  if (picture_.Width() != width() || picture_.Height() != height())
    picture_.SetSize(width(), height());
  // scroll_ is still null in this state as well, so the return has to come before the bar's image
  // is used.
  if (skin_ == nullptr) {  // until the window has its skin
    picture_.Fill(0);
    return;
  }
  std::vector<TListRowFace> rows;
  // One row more than fits whole is fetched, so that a row cut off by the bottom edge is drawn
  // too: at height 210 and row height 20, ten rows fit and the eleventh shows its upper half.
  if (files_ != nullptr)
    rows = VisibleListRows(*files_, top_, VisibleRowCount() + 1, row_,
                           currentPath_ ? currentPath_() : std::string());
  picture_.Fill(skin_->Grid.BG);
  DrawListRows(picture_, RowsWidth() - 1, rowHeight_, top_, rows, *skin_, text_);
  const TPicture& bar = scroll_->Image();
  picture_.CopyFrom(bar, bar.Bounds(), width() - bar.Width() - 1, 0);
}

void TFileListView::paintEvent(QPaintEvent* event) {
  if (width() <= 0 || height() <= 0) return;
  // Several changes between two paints cost one redraw, because the setters merely raise dirty_.
  // The size is compared as well, so the picture matches the widget whatever led to the paint.
  if (dirty_ || picture_.Width() != width() || picture_.Height() != height()) {
    Redraw();
    dirty_ = false;
  }
  QPainter painter(this);
  for (const QRect& r : event->region()) blit_.Draw(painter, picture_, QPoint(0, 0), r);
}

void TFileListView::mousePressEvent(QMouseEvent* event) {
  // An unset accepting counts as yes.
  if (accepting && !accepting()) return;
  const QPoint p = event->position().toPoint();
  if (p.x() >= RowsWidth()) {
    if (!scroll_) {
      // The plain bar: a page up or down by where it was pressed.
      if (event->button() == Qt::LeftButton && files_ != nullptr)
        files_->ScrollPage(p.y() < height() / 2 ? -1 : 1, 0);
      return;
    }
    const bool right = event->button() == Qt::RightButton;
    if (!right && event->button() != Qt::LeftButton) return;
    // Set for the left button only, so moving the mouse after a right press does not drag the bar.
    scrolling_ = !right;
    // A true result asks for the bar's menu.
    if (scroll_->MouseDown(right ? TScrollButton::Right : TScrollButton::Left, p.y())) {
      QMenu menu(this);
      const TScrollMenuItem items[] = {TScrollMenuItem::Top,      TScrollMenuItem::Bottom,
                                       TScrollMenuItem::PageUp,   TScrollMenuItem::PageDown,
                                       TScrollMenuItem::ScrollUp, TScrollMenuItem::ScrollDown};
      // Counts commands, not menu lines: a "-" adds a separator and leaves next alone. The order
      // of items therefore has to match the order of the other texts in kScrollMenuTexts, and
      // their numbers have to agree.
      size_t next = 0;
      for (const char* text : kScrollMenuTexts) {
        if (std::string(text) == "-") {
          menu.addSeparator();
          continue;
        }
        const TScrollMenuItem item = items[next++];
        menu.addAction(QString::fromUtf8(text), this, [this, item] { scroll_->MenuCommand(item); });
      }
      menu.exec(event->globalPosition().toPoint());
    }
    return;
  }
  if (event->button() == Qt::RightButton) {
    if (onRightClick) onRightClick();
    return;
  }
  if (event->button() != Qt::LeftButton || files_ == nullptr) return;
  const int32_t row = RowAtPoint(p.x(), p.y());
  if (row >= 0) files_->SelectRow(row);
  if (row >= 0 && onLeftPress) onLeftPress(row);
}

void TFileListView::mouseMoveEvent(QMouseEvent* event) {
  if (scrolling_ && scroll_) scroll_->MouseMove(event->position().toPoint().y());
}

void TFileListView::mouseReleaseEvent(QMouseEvent* event) {
  // Runs for every release of the left button, also one that ends a drag of the scroll bar.
  if (event->button() == Qt::LeftButton && onLeftRelease) onLeftRelease();
  if (!scrolling_) return;
  scrolling_ = false;
  if (scroll_) scroll_->MouseUp();
}

void TFileListView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onDoubleClick && event->position().x() < RowsWidth())
    onDoubleClick();
}

void TFileListView::wheelEvent(QWheelEvent* event) {
  // Alt+wheel comes as a sideways turn on X11.
  const QPoint angle = event->angleDelta();
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  // Qt reports a turn away from the user as positive, which becomes direction -1, towards the top
  // of the list.
  if (onWheel && delta != 0) onWheel(delta > 0 ? -1 : 1, event->modifiers());
  event->accept();
}

}  // namespace hibiki::app
