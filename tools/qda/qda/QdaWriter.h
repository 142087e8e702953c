// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing QDA archives: the format the program's reader takes (see util/QDArc.h),
// with every entry stored as it is or every entry byte-pair coded.

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki::qda {

enum class Method : uint32_t { Stored = 0, BytePair = 1 };

struct Entry {
  std::string id;  // code page 932, at most 255 bytes
  std::vector<uint8_t> content;
};

// Byte-pair codes content: blocks of up to blockSize bytes, each a pair table, a
// 32-bit coded length and the coded bytes.
std::vector<uint8_t> CompressBytePairs(const std::vector<uint8_t>& content,
                                       size_t blockSize = 8192);

// The whole archive file. Throws std::invalid_argument for an ID that does not fit
// or an archive larger than the format's 32-bit offsets.
std::vector<uint8_t> BuildArchive(const std::vector<Entry>& entries, Method method);

// Writes the archive to path (through a temporary file renamed over it).
// False with a reason in error when it cannot be written.
bool WriteArchive(const std::string& path, const std::vector<Entry>& entries, Method method,
                  std::string& error);

}  // namespace hibiki::qda
