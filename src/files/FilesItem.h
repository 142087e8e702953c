// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of the file list.

#include <cstdint>
#include <string>

namespace hibiki {

enum TFilesKind : uint8_t { fkNone = 0, fkDrive = 1, fkFolder = 2, fkFile = 3 };

struct TFilesItem {
  uint8_t Kind = fkNone;
  // Drive rows: the drive's root; folder rows: the folder name or ".."; file rows:
  // the file name without its folder. Local names are file-system bytes (UTF-8),
  // online names code page 932.
  std::string Name;
  // Drive rows: the description; file rows: the display title (code page 932),
  // empty until read.
  std::string Title;

  bool operator==(const TFilesItem&) const = default;
};

// Longest name or title a row (and a catalog string) holds, in bytes.
inline constexpr size_t kMaxRowTextBytes = 255;

}  // namespace hibiki
