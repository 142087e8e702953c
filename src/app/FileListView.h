// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file list's grid: shows the listing's visible rows, drawn by the core from
// the skin, with the skinned scroll bar at its right edge, and passes mouse work
// on; it lives in the main window or in the floating window. The rows are drawn
// again only when the listing, the cursor, the top row or the size changed.

#include <QWidget>

#include <functional>
#include <memory>

#include "app/PictureBlit.h"
#include "files/FileGrid.h"
#include "gfx/GridScroll.h"
#include "gfx/MainPanels.h"
#include "gfx/Picture.h"
#include "gfx/Skin.h"

namespace hibiki {
class TCurrentFiles;
class IUiHost;
}  // namespace hibiki

namespace hibiki::app {

class TFileListView final : public QWidget, public IFileGrid, public IScrollableList {
  Q_OBJECT
 public:
  explicit TFileListView(QWidget* parent);
  ~TFileListView() override;

  void SetFiles(TCurrentFiles* files, std::function<std::string()> currentPath);
  // Draws from the skin from now on (without it: the plain drawing).
  void SetSkin(const TCSkin& skin, std::shared_ptr<const TGridScrollPictures> bars, IUiHost& host);
  // The rows' text and their height (the list font's line + 2).
  void SetText(TTextDrawer text, int rowHeight);
  int RowHeight() const { return rowHeight_; }

  // Mouse work the window decides on.
  std::function<void()> onDoubleClick;
  std::function<void()> onRightClick;
  // A left press on a row (a drag may follow) and the release of the button.
  std::function<void(int32_t row)> onLeftPress;
  std::function<void()> onLeftRelease;
  std::function<void(int direction, Qt::KeyboardModifiers)> onWheel;
  std::function<bool()> accepting;

  // IFileGrid (SetTopRow also serves the scroll bar)
  void SetRowCount(int32_t rows) override;
  int32_t Row() const override { return row_; }
  void SetRow(int32_t row) override;
  int32_t TopRow() const override { return top_; }
  void SetTopRow(int32_t row) override;
  int32_t VisibleRowCount() const override;
  int32_t RowAtPoint(int32_t x, int32_t y) const override;
  void InvalidateRow(int32_t row) override;

  // IScrollableList
  TGridMetrics Metrics() const override;
  void HideOwnScrollBar() override {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Changed();
  // Another number of rows fits: the list's top row is fitted again.
  void RowsFitChanged();
  void Redraw();
  int RowsWidth() const;

  TCurrentFiles* files_ = nullptr;
  std::function<std::string()> currentPath_;
  int32_t rows_ = 0, row_ = 0, top_ = 0;
  int rowHeight_ = kListRowHeight;
  TPicture picture_;
  TPictureBlit blit_;
  bool dirty_ = true;
  const TCSkin* skin_ = nullptr;
  TTextDrawer text_;
  std::unique_ptr<TGridScroll> scroll_;
  bool scrolling_ = false;  // a press on the scroll bar is being held
};

}  // namespace hibiki::app
