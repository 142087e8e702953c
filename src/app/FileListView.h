#pragma once
// The file list's grid: draws the listing's visible rows with its scroll bar and
// passes mouse work on; it lives in the main window or in the floating window.

#include <QWidget>
#include <functional>

#include "files/FileGrid.h"
#include "gfx/Picture.h"

namespace hibiki {
class TCurrentFiles;
}

namespace hibiki::app {

class TFileListView final : public QWidget, public IFileGrid {
  Q_OBJECT
 public:
  explicit TFileListView(QWidget* parent);

  void SetFiles(TCurrentFiles* files, std::function<std::string()> currentPath);
  void SetRowHeight(int height);
  int RowHeight() const { return rowHeight_; }

  // Mouse work the window decides on.
  std::function<void()> onDoubleClick;
  std::function<void()> onRightClick;
  std::function<void(int direction, Qt::KeyboardModifiers)> onWheel;
  std::function<bool()> accepting;

  // IFileGrid
  void SetRowCount(int32_t rows) override;
  int32_t Row() const override { return row_; }
  void SetRow(int32_t row) override;
  int32_t TopRow() const override { return top_; }
  void SetTopRow(int32_t row) override;
  int32_t VisibleRowCount() const override;
  int32_t RowAtPoint(int32_t x, int32_t y) const override;
  void InvalidateRow(int32_t row) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  TCurrentFiles* files_ = nullptr;
  std::function<std::string()> currentPath_;
  int32_t rows_ = 0, row_ = 0, top_ = 0;
  int rowHeight_ = 14;
  TPicture picture_;
};

}  // namespace hibiki::app
