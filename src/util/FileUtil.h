// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small questions asked of files on disk, in one place.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hibiki {

// Size of the file in bytes; 0 when it does not exist or cannot be opened.
int64_t GetFileSize(const std::string& fileName);
// Whether path names an existing regular file.
bool IsRegularFile(const std::string& path);
// The file-name part of a native or virtual path (after the last "/" or "\").
std::string FileNameOf(const std::string& path);
// ASCII letters lower-cased; other bytes kept.
std::string LowerAscii(std::string text);
// The file itself, or on a case-sensitive file system the one file of its folder
// whose name differs only in letter case; "" when there is none.
std::string FindFileIgnoringCase(const std::string& path);
// The whole content of a regular file of at most maxBytes bytes. False (and out
// empty) for a folder, a device, a missing, unreadable or larger file.
inline constexpr size_t kMaxProgramFileBytes = 64u << 20;
bool ReadRegularFile(const std::string& path, std::string& out,
                     size_t maxBytes = kMaxProgramFileBytes);
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out,
                     size_t maxBytes = kMaxProgramFileBytes);
// Moves a damaged or foreign file of the program out of the way without losing it:
// to file + suffix, or, when that name is taken (by a file or a folder), to
// file + suffix + ".2", ".3" ... up to ".99"; nothing already there is replaced.
// The path it now has, or "" (with why) when it could not be moved.
std::string MoveAsideNumbered(const std::string& file, const std::string& suffix, std::string& why);
// The bytes of the file before its first line break, at most kFirstLineMaxBytes
// of them (a file without any line break is not read to its end); empty when it
// cannot be read.
inline constexpr size_t kFirstLineMaxBytes = 65536;
std::string ReadFirstLine(const std::string& fileName);

}  // namespace hibiki
