#pragma once
// Small questions asked of files on disk, in one place.

#include <cstddef>
#include <cstdint>
#include <string>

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
// The bytes of the file before its first line break, at most kFirstLineMaxBytes
// of them (a file without any line break is not read to its end); empty when it
// cannot be read.
inline constexpr size_t kFirstLineMaxBytes = 65536;
std::string ReadFirstLine(const std::string& fileName);

}  // namespace hibiki
