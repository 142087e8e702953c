// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file list needs of the grid that shows it. The window program
// implements it over its grid control; tests and hibiki-cli use TPlainFileGrid.

#include <cstdint>
#include <vector>

namespace hibiki {

class IFileGrid {
 public:
  virtual ~IFileGrid() = default;
  virtual void SetRowCount(int32_t rows) = 0;
  // The selected (cursor) row.
  virtual int32_t Row() const = 0;
  virtual void SetRow(int32_t row) = 0;
  // The first visible row.
  virtual int32_t TopRow() const = 0;
  virtual void SetTopRow(int32_t row) = 0;
  // Rows that fit the grid's height.
  virtual int32_t VisibleRowCount() const = 0;
  // The row under a point of the grid's client area, -1 for none.
  virtual int32_t RowAtPoint(int32_t x, int32_t y) const = 0;
  // The row (or every row, for -1) has to be drawn again.
  virtual void InvalidateRow(int32_t row) = 0;
};

// A grid without a window: a fixed number of visible rows of a fixed height.
class TPlainFileGrid final : public IFileGrid {
 public:
  explicit TPlainFileGrid(int32_t visibleRows = 20, int32_t rowHeight = 16, int32_t width = 640)
      : visible_(visibleRows), rowHeight_(rowHeight), width_(width) {}

  void SetRowCount(int32_t rows) override { rows_ = rows; }
  int32_t Row() const override { return row_; }
  void SetRow(int32_t row) override { row_ = row; }
  int32_t TopRow() const override { return top_; }
  void SetTopRow(int32_t row) override { top_ = row; }
  int32_t VisibleRowCount() const override { return visible_; }
  int32_t RowAtPoint(int32_t x, int32_t y) const override {
    if (x < 0 || x >= width_ || y < 0 || rowHeight_ <= 0) return -1;
    const int32_t row = top_ + y / rowHeight_;
    return row < rows_ ? row : -1;
  }
  void InvalidateRow(int32_t row) override { invalidated.push_back(row); }

  int32_t RowCount() const { return rows_; }
  void SetVisibleRowCount(int32_t rows) { visible_ = rows; }
  std::vector<int32_t> invalidated;

 private:
  int32_t visible_, rowHeight_, width_;
  int32_t rows_ = 0, row_ = 0, top_ = 0;
};

}  // namespace hibiki
