// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CurrentFiles.h"

#include <algorithm>

#include "files/TextRules.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"

namespace hibiki {
namespace {

// Holds the rows of the file list, keeps the grid that shows them in step, and builds the text of
// each row. The rows and the playing row live here, while the cursor and the top row belong to the
// grid and are read back from it when needed. Changed rows reach the grid as a row count or a
// request to redraw. RowText converts the stored name and title to UTF-8 and passes them to the
// row text functions, which measure in code page 932 widths.
constexpr size_t kNameCutWidth = 24;
constexpr size_t kNameKeptWidth = 21;
constexpr size_t kNameColumnWidth = 14;

// Each modifier bit that is set doubles the step once, so 5 with bits 1 and 4 becomes 20.
int32_t Doubled(int32_t step, uint32_t modifiers) {
  for (uint32_t bit : {1u, 2u, 4u})
    if (modifiers & bit) step *= 2;
  return step;
}

}  // namespace

std::string DriveRowText(const std::string& name, const std::string& description) {
  return " - " + name + " Drive - " + description;
}

std::string FolderRowText(const std::string& name, const std::string& currentPath) {
  std::string text = " < Directory > " + name;
  if (name == "..") text += " " + currentPath;
  return text;
}

std::string FileRowText(const std::string& name, const std::string& title) {
  if (title.empty()) return name;
  std::string text = name;
  // A name 30 wide is cut to 21 and gets three dots, 24 in all; one of exactly 24 stays whole.
  if (Cp932Width(text) > kNameCutWidth) text = CutToCp932Width(text, kNameKeptWidth) + "...";
  const size_t width = Cp932Width(text);
  // Padding lines the titles up: a name 8 wide gets 6 blanks before the separating one. A longer
  // name pushes its title to the right.
  if (width < kNameColumnWidth) text.append(kNameColumnWidth - width, ' ');
  return text + " " + TrimBlanks(title);
}

void TCurrentFiles::SetRowCount(int32_t count) {
  rows_.assign(static_cast<size_t>(std::max(count, 0)), TFilesItem{});
  playingRow_ = -1;
  grid_.SetRowCount(RowCount());
  grid_.InvalidateRow(-1);
}

void TCurrentFiles::SetRow(int32_t i, TFilesItem item) {
  if (!Inside(i)) return;
  rows_[static_cast<size_t>(i)] = std::move(item);
  grid_.InvalidateRow(i);
}

void TCurrentFiles::Assign(std::vector<TFilesItem> rows) {
  rows_ = std::move(rows);
  // The old index would point at an unrelated row of the new list.
  playingRow_ = -1;
  grid_.SetRowCount(RowCount());
  grid_.InvalidateRow(-1);
}

TFilesItem TCurrentFiles::GetRow(int32_t i) const {
  return Inside(i) ? rows_[static_cast<size_t>(i)] : TFilesItem{};
}

uint8_t TCurrentFiles::GetKind(int32_t i) const {
  return Inside(i) ? rows_[static_cast<size_t>(i)].Kind : uint8_t{fkNone};
}

std::string TCurrentFiles::GetName(int32_t i) const {
  return Inside(i) ? rows_[static_cast<size_t>(i)].Name : std::string();
}

std::string TCurrentFiles::RowText(int32_t i, const std::string& currentPath) const {
  if (!Inside(i)) return {};
  const TFilesItem& row = rows_[static_cast<size_t>(i)];
  const std::string name = namesCp932_ ? Cp932ToUtf8(row.Name) : ShownFileName(row.Name);
  switch (row.Kind) {
    case fkDrive: return DriveRowText(row.Name, row.Title);  // local text, UTF-8
    case fkFolder:
      return FolderRowText(name, namesCp932_ ? Cp932ToUtf8(currentPath) : ShownFileName(currentPath));
    case fkFile:  // a title's escapes and X68000 codes have no place on the screen
      return FileRowText(name, Cp932ToUtf8(ConvertX68Chars(StripEscapeSequences(row.Title))));
    default: return {};
  }
}

int32_t TCurrentFiles::FindByName(const std::string& name, bool select, bool mark) {
  // In code page 932 the second byte of a character can equal an ASCII letter, so online names
  // need a fold that knows double-byte characters.
  auto fold = [this](const std::string& s) {
    return namesCp932_ ? LowerCaseCp932(s) : LowerAscii(s);
  };
  const std::string wanted = fold(name);
  for (int32_t i = 0; i < RowCount(); ++i) {
    if (fold(rows_[static_cast<size_t>(i)].Name) != wanted) continue;
    if (select) SelectRow(i);
    if (mark) SetPlayingRow(i);
    return i;
  }
  return -1;
}

void TCurrentFiles::SetPlayingRow(int32_t i) {
  const int32_t old = playingRow_;
  // An index outside the list leaves the playing row as it was. If no row was playing, old is -1
  // and the whole grid is redrawn.
  if (Inside(i)) playingRow_ = i;
  grid_.InvalidateRow(old);
  if (Inside(i)) grid_.InvalidateRow(i);
}

int32_t TCurrentFiles::CursorRow() const {
  if (rows_.empty()) return 0;
  // The grid keeps its own cursor, which may lie past the end after the list has shrunk.
  return std::clamp(grid_.Row(), 0, RowCount() - 1);
}

void TCurrentFiles::Home() {
  grid_.SetTopRow(0);
  grid_.SetRow(0);
}

void TCurrentFiles::SelectRow(int32_t i) {
  if (rows_.empty()) return;
  i = std::clamp(i, 0, RowCount() - 1);
  if (i == grid_.Row()) return;
  // Scrolls no further than needed: with top row 10 and 20 visible rows, row 30 moves the top to
  // 11 and row 5 moves it to 5.
  const int32_t visible = std::max(grid_.VisibleRowCount(), 1);
  if (i < grid_.TopRow())
    grid_.SetTopRow(i);
  else if (i >= grid_.TopRow() + visible)
    grid_.SetTopRow(i - visible + 1);
  grid_.SetRow(i);
}

int32_t TCurrentFiles::RowAt(int32_t x, int32_t y) const {
  const int32_t row = grid_.RowAtPoint(x, y);
  return Inside(row) ? row : -1;
}

int32_t TCurrentFiles::PageRows() const { return std::max(grid_.VisibleRowCount(), 1); }

void TCurrentFiles::MoveCursorPage(int32_t direction, uint32_t modifiers) {
  const int32_t visible = grid_.VisibleRowCount();
  const int32_t step = Doubled(visible > 3 ? visible / 4 : 1, modifiers);
  SelectRow(CursorRow() + direction * step);
}

void TCurrentFiles::ScrollPage(int32_t direction, uint32_t modifiers) {
  const int32_t visible = grid_.VisibleRowCount();
  const int32_t step = Doubled(std::max(visible / 2, 1), modifiers);
  // The highest top row that still fills the page: 50 rows with 20 visible give 30. Only the view
  // moves; the cursor stays.
  const int32_t last = std::max(RowCount() - std::max(visible, 1), 0);
  grid_.SetTopRow(std::clamp(grid_.TopRow() + direction * step, 0, last));
}

void TCurrentFiles::GridResized() {
  // Only pulled up: a grid that passes through a smaller size while it moves
  // (into the floating window) keeps its place.
  const int32_t visible = std::max(grid_.VisibleRowCount(), 1);
  // With 50 rows and the top at 28, growing to 30 visible rows pulls the top up to 20.
  const int32_t top = std::clamp(grid_.TopRow(), 0, std::max(RowCount() - visible, 0));
  if (top != grid_.TopRow()) grid_.SetTopRow(top);
}

}  // namespace hibiki
