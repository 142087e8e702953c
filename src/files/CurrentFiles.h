// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the file list, bound to the grid that shows them: the rows, the
// playing row, the cursor and paging.

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileGrid.h"
#include "files/FilesItem.h"

namespace hibiki {

class TCurrentFiles {
 public:
  explicit TCurrentFiles(IFileGrid& grid) : grid_(grid) {}

  // Below 0 counts as 0. Every row becomes kind none and no row is playing.
  void SetRowCount(int32_t count);
  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
  // Ignored outside the list.
  void SetRow(int32_t i, TFilesItem item);
  // Sets the row count and every row at once.
  void Assign(std::vector<TFilesItem> rows);
  // Kind none outside the list.
  TFilesItem GetRow(int32_t i) const;
  const std::vector<TFilesItem>& Rows() const { return rows_; }
  uint8_t GetKind(int32_t i) const;
  std::string GetName(int32_t i) const;

  // Whether names are code page 932 (online rows) rather than file-system bytes.
  void SetNamesCp932(bool cp932) { namesCp932_ = cp932; }
  bool NamesCp932() const { return namesCp932_; }
  // The text drawn for row i (UTF-8); widths count code-page-932 bytes.
  std::string RowText(int32_t i, const std::string& currentPath) const;

  // The first row whose name equals name, ignoring the case of ASCII letters;
  // select moves the cursor to it, mark makes it the playing row. -1 when none.
  int32_t FindByName(const std::string& name, bool select, bool mark);
  void SetPlayingRow(int32_t i);
  int32_t PlayingRow() const { return playingRow_; }
  int32_t CursorRow() const;
  // Cursor and first visible row back to row 0.
  void Home();
  // Clamped to the list; scrolls the row into view.
  void SelectRow(int32_t i);
  int32_t RowAt(int32_t x, int32_t y) const;
  // The rows the list shows at once (at least 1).
  int32_t PageRows() const;
  // direction rows of a quarter page (doubled for each of modifier bits 1, 2, 4).
  void MoveCursorPage(int32_t direction, uint32_t modifiers);
  // direction half pages (doubled the same way); the last page stays full.
  void ScrollPage(int32_t direction, uint32_t modifiers);
  // The grid shows another number of rows: the top row moves up so that no
  // empty rows show below the last while rows lie above.
  void GridResized();

 private:
  bool Inside(int32_t i) const { return i >= 0 && i < RowCount(); }

  IFileGrid& grid_;
  std::vector<TFilesItem> rows_;
  int32_t playingRow_ = -1;
  bool namesCp932_ = false;
};

// The row texts, given UTF-8 name, title and current path.
std::string DriveRowText(const std::string& name, const std::string& description);
std::string FolderRowText(const std::string& name, const std::string& currentPath);
std::string FileRowText(const std::string& name, const std::string& title);

}  // namespace hibiki
