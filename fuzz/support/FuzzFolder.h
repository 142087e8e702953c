// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private temporary folder for one fuzz target's files, removed at exit.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace hibiki::fuzz {

inline const std::string& Folder() {
  // Never destroyed: the clean-up at exit still needs the name.
  static const std::string* folder = [] {
    namespace fs = std::filesystem;
    const char* base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/hibiki-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* name = new std::string(pattern);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*folder, ec);
    });
    return name;
  }();
  return *folder;
}

inline std::string WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace hibiki::fuzz
