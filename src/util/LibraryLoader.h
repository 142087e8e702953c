// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loads a shared library by path and binds its entry points by name.

#include <string>
#include <vector>

namespace hibiki {

class LibraryLoader {
 public:
  LibraryLoader() = default;
  ~LibraryLoader();
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  // Loads the library at an explicit path (never searched for). Unloads any
  // library loaded before. False when the file is missing or not loadable;
  // LastError() then says why.
  bool Load(const std::string& path);
  void Unload();
  bool IsLoaded() const { return handle_ != nullptr; }
  const std::string& Path() const { return path_; }
  const std::string& LastError() const { return lastError_; }

  // Address of an entry point, or nullptr (the name is then recorded in MissingNames()).
  void* Symbol(const char* name);
  bool Has(const char* name) const;
  template <class F>
  F Bind(const char* name) {
    return reinterpret_cast<F>(Symbol(name));
  }
  const std::vector<std::string>& MissingNames() const { return missing_; }

 private:
  void* handle_ = nullptr;
  std::string path_;
  std::string lastError_;
  std::vector<std::string> missing_;
};

}  // namespace hibiki
