// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file list's visible rows as the list draws them: the row texts cut as the
// listing makes them, in UTF-8 (names as they are on disk, titles turned from
// code page 932), their kinds, the cursor row and the playing row.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/MainPanels.h"

namespace hibiki {

class TCurrentFiles;

// Rows top .. top + count - 1 that exist (fewer at the end of the listing).
std::vector<TListRowFace> VisibleListRows(const TCurrentFiles& files, int32_t top, int32_t count,
                                          int32_t cursorRow, const std::string& currentPath);

}  // namespace hibiki
