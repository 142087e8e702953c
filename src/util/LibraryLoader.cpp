// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/LibraryLoader.h"

#include <algorithm>
#include <dlfcn.h>

namespace hibiki {

// Owns one dlopen handle with its path, the last load error and the names Symbol did not find.
// Load and the destructor both unload first, so addresses bound earlier must not be used after
// either.
LibraryLoader::~LibraryLoader() { Unload(); }

bool LibraryLoader::Load(const std::string& path) {
  Unload();
  lastError_.clear();
  // Only explicit paths: a bare name would make dlopen search the library path.
  if (path.find('/') == std::string::npos) {
    lastError_ = "not a path: " + path;
    return false;
  }
  // RTLD_NOW makes unresolved functions fail here instead of at their first call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* err = dlerror();
    lastError_ = err ? err : "cannot load " + path;
    return false;
  }
  path_ = path;
  return true;
}

void LibraryLoader::Unload() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
  path_.clear();
  missing_.clear();
}

void* LibraryLoader::Symbol(const char* name) {
  void* address = handle_ ? dlsym(handle_, name) : nullptr;
  // Each name is recorded once; with no library loaded, whatever is asked for counts as missing.
  if (!address && std::find(missing_.begin(), missing_.end(), name) == missing_.end())
    missing_.emplace_back(name);
  return address;
}

bool LibraryLoader::Has(const char* name) const { return handle_ && dlsym(handle_, name); }

}  // namespace hibiki
