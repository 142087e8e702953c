// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An open catalog file: positioned reads and writes, the size, an advisory lock
// that keeps a second program from writing at the same time, and flushing to the
// medium so that a power cut never leaves a record pointing at unwritten data.

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki {

class TCatalogFile {
 public:
  enum class Mode { Read, ReadWrite, CreateReadWrite };

  TCatalogFile() = default;
  ~TCatalogFile();
  TCatalogFile(TCatalogFile&& other) noexcept;
  TCatalogFile& operator=(TCatalogFile&& other) noexcept;
  TCatalogFile(const TCatalogFile&) = delete;
  TCatalogFile& operator=(const TCatalogFile&) = delete;

  // False when the file cannot be opened (Read, ReadWrite: also when missing).
  bool Open(const std::string& path, Mode mode);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // Exclusive lock for writing, shared for reading; waits at most about a second.
  bool Lock(bool exclusive);

  // -1 when unknown.
  int64_t Size() const;
  // Exactly n bytes at offset; false when fewer exist or the read fails.
  bool ReadAt(int64_t offset, size_t n, std::vector<uint8_t>& out) const;
  // The whole file; false when it cannot be read.
  bool ReadAll(std::vector<uint8_t>& out) const;
  bool WriteAt(int64_t offset, const uint8_t* data, size_t n);
  bool WriteAt(int64_t offset, const std::vector<uint8_t>& data) {
    return WriteAt(offset, data.data(), data.size());
  }
  bool Truncate(int64_t size);
  bool Sync();

 private:
  int fd_ = -1;
};

struct TCatalogBlock;

// The whole block at offset of an open data file (its gain slots included) as
// raw bytes and parsed; false when it is incomplete or damaged.
bool ReadCatalogBlock(const TCatalogFile& data, int64_t offset, std::vector<uint8_t>& raw,
                      TCatalogBlock& block);

}  // namespace hibiki
