// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/FileListRows.h"

#include <algorithm>

#include "files/CurrentFiles.h"
#include "files/FilesItem.h"

namespace hibiki {

// Builds a snapshot of the rows in view, asking the listing for each row's text and kind and
// marking the cursor and playing rows by index.
std::vector<TListRowFace> VisibleListRows(const TCurrentFiles& files, int32_t top, int32_t count,
                                          int32_t cursorRow, const std::string& currentPath) {
  std::vector<TListRowFace> rows;
  // A negative top still uses up count: top -2 with count 5 gives rows 0 to 2.
  for (int32_t i = std::max(top, 0); i < files.RowCount() && i < top + count; ++i) {
    TListRowFace row;
    row.Text = files.RowText(i, currentPath);
    switch (files.GetKind(i)) {
      case fkDrive: row.Kind = TListRowKind::Drive; break;
      case fkFolder: row.Kind = TListRowKind::Folder; break;
      case fkFile: row.Kind = TListRowKind::File; break;
      default: row.Kind = TListRowKind::Empty; break;
    }
    row.Selected = i == cursorRow;
    row.Playing = i == files.PlayingRow();
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace hibiki
