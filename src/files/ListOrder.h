// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The orders of the file list: song files by their lower-cased names, folders
// with the names beginning with "_" first. Only ASCII letters are lowered, so
// two-byte characters compare by their bytes.

#include <string>
#include <vector>

namespace hibiki {

// Byte order of the lower-cased names; names equal apart from letter case keep
// a fixed order (by their own bytes).
bool FileNameLess(const std::string& a, const std::string& b);
// Names beginning with "_" first, each group in FileNameLess order.
bool FolderNameLess(const std::string& a, const std::string& b);

void SortFileNames(std::vector<std::string>& names);
void SortFolderNames(std::vector<std::string>& names);

}  // namespace hibiki
