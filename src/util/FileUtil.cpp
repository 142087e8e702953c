#include "util/FileUtil.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace hibiki {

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
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (LowerAscii(it->path().filename().string()) == want && IsRegularFile(it->path().string()))
      return it->path().string();
  }
  return {};
}

std::string ReadFirstLine(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  char c;
  while (line.size() < kFirstLineMaxBytes && in.get(c) && c != '\r' && c != '\n') line += c;
  return line;
}

}  // namespace hibiki
