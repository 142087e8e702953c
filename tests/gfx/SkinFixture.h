// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Skin files and pictures written into a fresh temporary folder for one test.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArtFiles.h"
#include "gfx/Picture.h"
#include "qda/QdaWriter.h"

namespace hibiki::testing {

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/hibiki-gfx-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of a 24-bit BMP of the picture.
inline std::vector<uint8_t> BmpBytes(const TPicture& picture, const std::string& scratch) {
  art::WriteBmp(scratch, picture);
  return ReadBytes(scratch);
}

inline void WriteArchive(const std::string& path, const std::vector<qda::Entry>& entries) {
  std::string error;
  if (!qda::WriteArchive(path, entries, qda::Method::BytePair, error))
    throw std::runtime_error(error);
}

// The default skin as built: HIBIKI_BIN_DIR/Hibiki.ski with its archive.
inline std::string DefaultSkinFile() { return std::string(HIBIKI_BIN_DIR) + "/Hibiki.ski"; }
inline std::string ProgramArchive() { return std::string(HIBIKI_BIN_DIR) + "/Hibiki.qda"; }

}  // namespace hibiki::testing
