// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/OutputFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Checks whether a render may write to a path, then carries the finished file there through a
// temporary one. OutputPathProblem examines the target beforehand and changes nothing on disk.
// TOutputFile then goes from Create to Commit, and a non-empty temp_ marks a temporary file that
// still has to be renamed or removed.
bool SameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A name no other render of this process or another one uses at once.
std::string TempName(const fs::path& folder, const fs::path& file, unsigned attempt) {
  // The process id separates processes, the counter separates calls within one process, and the
  // atomic keeps that true across threads.
  static std::atomic<unsigned> counter{0};
  const unsigned n = counter++;
  return (folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(n) + "-" + std::to_string(attempt) + ".part"))
      .string();
}

}  // namespace

std::string OutputPathProblem(const std::string& target, const std::vector<std::string>& inputs) {
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and the symbolic link test below could
  // never match.
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return target + ": " + std::strerror(errno);
    std::error_code ec;
    const fs::path folder = fs::path(target).parent_path();
    // An empty folder means a bare file name in the current directory, which needs no check.
    if (!folder.empty() && !fs::is_directory(folder, ec))
      return "no such folder: " + folder.string();
    return {};
  }
  if (S_ISDIR(st.st_mode)) return target + " is a folder";
  if (S_ISLNK(st.st_mode)) return target + " is a symbolic link; give the file it points to";
  if (!S_ISREG(st.st_mode)) return target + " is not a regular file";
  for (const auto& input : inputs) {
    if (SameFile(st, input)) return target + " is one of the songs being rendered";
  }
  return {};
}

TOutputFile::~TOutputFile() { Discard(); }

bool TOutputFile::Create(const std::string& target, std::string& reason) {
  // A second Create on the same object drops the earlier uncommitted file first, otherwise its
  // name would be lost and the file left behind.
  Discard();
  const fs::path path(target);
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = TempName(folder, path, attempt);
    // Exclusive creation: never a file that is there already, never through a link.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      target_ = target;
      temp_ = std::move(name);
      return true;
    }
    // Only a name collision is worth another attempt; an error such as a missing folder would
    // repeat with each name.
    if (errno != EEXIST) break;
  }
  reason = "cannot write " + target + ": " + std::strerror(errno);
  return false;
}

bool TOutputFile::Commit(std::string& reason) {
  if (temp_.empty()) {
    reason = "nothing to write to " + target_;
    return false;
  }
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    // The reason is built before Discard, whose unlink could overwrite errno.
    reason = "cannot write " + target_ + ": " + std::strerror(errno);
    Discard();
    return false;
  }
  // With temp_ empty, the destructor's Discard has nothing to unlink after a successful rename.
  temp_.clear();
  return true;
}

void TOutputFile::Discard() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace hibiki
