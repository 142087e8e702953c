// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/FileUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hibiki {

// Asks about files on disk and reads, finds or renames them, reporting failure as 0, false or an
// empty string. Both ReadRegularFile overloads go through ReadWhole, which tests type and size on
// the opened descriptor, so the tests hold for the very file that is read. FindFileIgnoringCase
// tries the exact path before it scans the folder. No state is kept between calls.
int64_t GetFileSize(const std::string& fileName) {
  struct stat st {};
  if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<int64_t>(st.st_size);
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string FileNameOf(const std::string& path) {
  // Without a separator the whole path is the name; a path ending in one gives "".
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string FindFileIgnoringCase(const std::string& path) {
  if (IsRegularFile(path)) return path;
  namespace fs = std::filesystem;
  const fs::path p(path);
  const std::string want = LowerAscii(p.filename().string());
  std::error_code ec;
  // A bare name has no parent, so the current folder is scanned and a match comes back as
  // "./name".
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  // increment(ec) reports a failing folder read through ec, which ends the loop, where ++ would
  // throw.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (LowerAscii(it->path().filename().string()) == want && IsRegularFile(it->path().string()))
      return it->path().string();
  }
  return {};
}

namespace {

template <class Buffer>
bool ReadWhole(const std::string& path, Buffer& out, size_t maxBytes) {
  out.clear();
  if (path.empty()) return false;
  // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; the S_ISREG test below then
  // turns it down.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes;
  if (ok) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // read may deliver less than asked, so each round goes on at done; 0 means the file ended
    // before the size fstat gave.
    while (done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ok = done == out.size();  // a file that shrank while read counts as unreadable
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

}  // namespace

bool ReadRegularFile(const std::string& path, std::string& out, size_t maxBytes) {
  return ReadWhole(path, out, maxBytes);
}
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  return ReadWhole(path, out, maxBytes);
}

std::string MoveAsideNumbered(const std::string& file, const std::string& suffix,
                              std::string& why) {
  constexpr int kMaxNumber = 99;
  for (int n = 1; n <= kMaxNumber; ++n) {
    // With file "a.ini" and suffix ".bad" the names tried are "a.ini.bad", "a.ini.bad.2" and so on
    // to "a.ini.bad.99".
    const std::string target = file + suffix + (n == 1 ? std::string() : "." + std::to_string(n));
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return target;
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system without the no-replace rename: look first, then rename.
      std::error_code ec;
      // symlink_status does not follow links, so a link to nowhere also counts as a taken name.
      if (std::filesystem::symlink_status(target, ec).type() !=
          std::filesystem::file_type::not_found)
        continue;
      if (::rename(file.c_str(), target.c_str()) == 0) return target;
    }
    why = std::strerror(errno);
    return {};
  }
  why = "every name up to " + file + suffix + "." + std::to_string(kMaxNumber) + " is taken";
  return {};
}

// A lone CR ends the line as well, and at the size limit no further byte is taken.
std::string ReadFirstLine(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  char c;
  while (line.size() < kFirstLineMaxBytes && in.get(c) && c != '\r' && c != '\n') line += c;
  return line;
}

}  // namespace hibiki
