// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paths the file list walks. Local folders and files are native absolute
// paths ("/music/mdx/", file-system bytes, UTF-8); "#:\" + folders is the online
// catalog and "0:\".."9:\" are reserved drives (both code page 932, "\"
// separators). Folder paths end with their separator.

#include <string>

namespace hibiki {

// "#:\...".
bool IsOnlinePath(const std::string& path);
// "0:\..".."9:\..".
bool IsReservedDrivePath(const std::string& path);
// A path with a drive part ("X:\", "#:\", "0:\"): code page 932, "\" separators.
bool IsDriveFormPath(const std::string& path);
// The separator of the path's form.
char SeparatorOf(const std::string& path);
// The path with its separator appended when missing ("" stays "").
std::string WithFolderSeparator(const std::string& path);
// A folder path without its trailing separator, as the catalog keys it ("/" stays).
std::string CatalogFolderOf(const std::string& folderPath);
// The path as UTF-8 for the screen and the clipboard.
std::string PathToUtf8(const std::string& path);
// The start of path up to and including the separator before its last part,
// and that part; false for a root ("/", "#:\").
bool SplitParent(const std::string& folderPath, std::string& parent, std::string& last);
// Whether any "\" or "/" separated part of the path is "..".
bool HasParentStep(const std::string& path);

}  // namespace hibiki
