// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh data folder for one test: HIBIKI_HOME points at it and the base folder is
// recorded as it, so nothing a test writes lands outside it. Removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "util/Platform.h"
#include "util/ProgramFolders.h"

namespace hibiki::testing {

class TempDataFolder {
 public:
  TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hibiki-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    SetDataFolder(path_);
    SetDesktopPath(path_);
  }
  ~TempDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    SetDesktopPath("");
    ::unsetenv(kHomeEnvironmentVariable);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  // The folder without a trailing separator.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string p = File(name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};

}  // namespace hibiki::testing
