// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/SystemLibrary.h"

#include <dlfcn.h>

namespace hibiki {

SystemLibrary::SystemLibrary(const char* soname) {
  // A bare soname: the search of the program's own linked libraries (the
  // loader's cache and the system folders), never the working folder.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* err = dlerror();
    error_ = err != nullptr ? err : std::string("cannot load ") + soname;
  }
}

void* SystemLibrary::Symbol(const char* name) {
  void* address = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
  if (address == nullptr && error_.empty()) error_ = std::string("missing entry point ") + name;
  return address;
}

}  // namespace hibiki
