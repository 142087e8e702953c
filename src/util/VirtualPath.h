// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Virtual paths: the first three characters name a drive ("X:\" a drive letter,
// "#:\" the online catalog, a digit for the reserved drives); local files are
// native absolute POSIX paths. Virtual paths are code page 932, so they are walked
// character by character.

#include <string>

namespace hibiki {

// Folder part with its trailing separator.
std::string ExtractVirtualFilePath(const std::string& path);
// File-name part.
std::string ExtractVirtualFileName(const std::string& path);
// Extension with its dot, or "".
std::string ExtractVirtualFileExt(const std::string& path);
// The path with its extension replaced by ext (which carries its own dot, or is "").
std::string ChangeVirtualFileExt(const std::string& path, const std::string& ext);

// "/a//b/c.mdx" -> "a\b\c.mdx".
std::string LinkToVirtualPath(const std::string& text);
// prefix + the path after its drive, with "/" separators and " ", "#" escaped.
std::string VirtualPathToLink(const std::string& prefix, const std::string& path);

}  // namespace hibiki
