// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CatalogFile.h"

#include "files/CatalogFormat.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace hibiki {

// Wraps one POSIX file descriptor for reads and writes at given offsets, and builds the reading of
// a whole catalog block on top. The methods share fd_, where -1 means closed; on a closed object
// they fail without a system call. The descriptor has a single owner, so moving hands it over, and
// a lock lasts until it is closed. ReadCatalogBlock checks the sizes found in the file against the
// file's length before reading by them.
TCatalogFile::~TCatalogFile() { Close(); }

TCatalogFile::TCatalogFile(TCatalogFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

TCatalogFile& TCatalogFile::operator=(TCatalogFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool TCatalogFile::Open(const std::string& path, Mode mode) {
  // Reopening drops the earlier file and its lock, even when the new open fails.
  Close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    // Without O_TRUNC an existing file keeps its contents; a caller that wants it empty calls
    // Truncate(0).
    case Mode::CreateReadWrite: flags |= O_RDWR | O_CREAT; break;
  }
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) return false;
  struct stat st {};
  // A directory can be opened read-only without error, so the file type is checked here.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return false;
  }
  return true;
}

void TCatalogFile::Close() {
  if (fd_ >= 0) ::close(fd_);  // closing also drops the lock
  fd_ = -1;
}

bool TCatalogFile::Lock(bool exclusive) {
  if (fd_ < 0) return false;
  // Tries without blocking, 50 times with 20 ms between, so a lock held elsewhere delays the
  // caller by about a second and then gives false.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int64_t TCatalogFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool TCatalogFile::ReadAt(int64_t offset, size_t n, std::vector<uint8_t>& out) const {
  // Sized before any check, so after a failure out has n bytes that must not be used.
  out.resize(n);
  if (fd_ < 0 || offset < 0) return false;
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd_, out.data() + done, n - done,
                              static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (r < 0 && errno == EINTR) continue;
    // A result of 0 is the end of the file: a range reaching past it fails as a whole and is not
    // returned short.
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

bool TCatalogFile::ReadAll(std::vector<uint8_t>& out) const {
  const int64_t size = Size();
  if (size < 0) return false;
  return ReadAt(0, static_cast<size_t>(size), out);
}

bool TCatalogFile::WriteAt(int64_t offset, const uint8_t* data, size_t n) {
  if (fd_ < 0 || offset < 0) return false;
  size_t done = 0;
  // pwrite may take only part of the data, so the loop goes on from where it stopped. A failure
  // midway leaves the earlier bytes written.
  while (done < n) {
    const ssize_t w = ::pwrite(fd_, data + done, n - done,
                               static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<size_t>(w);
  }
  return true;
}

bool TCatalogFile::Truncate(int64_t size) {
  return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool TCatalogFile::Sync() { return fd_ >= 0 && ::fdatasync(fd_) == 0; }

bool ReadCatalogBlock(const TCatalogFile& data, int64_t offset, std::vector<uint8_t>& raw,
                      TCatalogBlock& block) {
  const int64_t fileSize = data.Size();
  if (offset < static_cast<int64_t>(HeaderSize(kCatalogDataHeader)) || offset + 8 > fileSize)
    return false;
  std::vector<uint8_t> head;
  if (!data.ReadAt(offset, 4, head)) return false;
  TByteReader sizeReader(head.data(), head.size());
  int32_t size = 0;
  sizeReader.ReadInt(size);
  if (size < 4 || offset + static_cast<int64_t>(size) + 4 > fileSize) return false;
  // The block and, when the file goes on, the head of its gain slots.
  const int64_t withHead =
      std::min<int64_t>(offset + size + 4 + static_cast<int64_t>(kGainSlotsHeadBytes), fileSize);
  if (!data.ReadAt(offset, static_cast<size_t>(withHead - offset), raw)) return false;
  const size_t extent = BlockExtent(raw.data(), raw.size());
  // The first read only showed how long the slots are; when they reach past it and fit in the
  // file, block and slots are read again in one piece.
  if (extent > raw.size() && offset + static_cast<int64_t>(extent) <= fileSize) {
    if (!data.ReadAt(offset, extent, raw)) return false;
  } else {
    raw.resize(static_cast<size_t>(size) + 4);  // slots cut off: the block without them
  }
  if (!ParseBlock(raw.data(), raw.size(), block)) return false;
  // Trims raw to what was parsed, so that Optimise can append it directly behind the previous
  // block.
  raw.resize(block.Extent());
  return true;
}

}  // namespace hibiki
