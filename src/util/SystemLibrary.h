// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A library of the system (PortAudio, JACK, FFTW, libcurl, ...) loaded the first
// time a feature needs it, so that a command which never plays, draws a spectrum
// or goes online does not pay for loading it. The library is named by its
// soname and found where the dynamic linker finds the program's own libraries;
// once loaded it stays for the rest of the run.
//
// A library's entry points are one list, HIBIKI_<NAME>_ENTRIES(X), calling X
// with each function's name; the table of them is a struct declared with
// HIBIKI_LIBRARY_ENTRY and filled by LoadSystemLibrary:
//
//   #define HIBIKI_FOO_ENTRIES(X) X(foo_open) X(foo_close)
//   struct TFooLibrary { HIBIKI_FOO_ENTRIES(HIBIKI_LIBRARY_ENTRY) };
//   static const auto foo = LoadSystemLibrary<TFooLibrary>("libfoo.so.1",
//       [](SystemLibrary& lib, TFooLibrary& t) {
//         return HIBIKI_FOO_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true; });

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>

// One member of an entry table: a pointer of the function's own type.
#define HIBIKI_LIBRARY_ENTRY(name) decltype(&::name) name = nullptr;
// One binding of an entry table's member, chained with &&.
#define HIBIKI_BIND_LIBRARY_ENTRY(name) lib.Bind(t.name, #name)&&

namespace hibiki {

class SystemLibrary {
 public:
  // Loads the library with that soname (a fixed name of the build, never a
  // path from outside). Loaded() tells whether it was found.
  explicit SystemLibrary(const char* soname);
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  // Why the library or an entry point is missing.
  const std::string& Error() const { return error_; }

  template <class F>
  bool Bind(F*& entry, const char* name) {
    entry = reinterpret_cast<F*>(Symbol(name));
    return entry != nullptr;
  }

 private:
  void* Symbol(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

// A library's entry points as loaded: the table, or no table and why. It is
// trivially destructible, so a function-local static of it stays valid while
// other statics are destroyed at exit (the library is never unloaded).
template <class Table>
struct TLoadedLibrary {
  std::optional<Table> table;
  std::array<char, 256> error{};  // why the library or an entry point is missing

  const Table* Get() const { return table ? &*table : nullptr; }
  std::string Error() const { return error.data(); }
};

// Loads the library and binds its table: bind(lib, table) binds every entry.
template <class Table, class Binder>
TLoadedLibrary<Table> LoadSystemLibrary(const char* soname, Binder bind) {
  static_assert(std::is_trivially_destructible_v<Table>);
  SystemLibrary lib(soname);
  TLoadedLibrary<Table> loaded;
  Table table{};
  if (lib.Loaded() && bind(lib, table)) {
    loaded.table = table;
  } else {
    std::snprintf(loaded.error.data(), loaded.error.size(), "%s", lib.Error().c_str());
  }
  return loaded;
}

}  // namespace hibiki
