// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the title catalog over arbitrary index and data files: loading, looking
// up and merging every folder the index names, the statistics, optimising, and
// storing a folder and a song's gain on top. Input: a 16-bit little-endian length n, then n bytes
// of catalog.idx, then the rest as catalog.dat. Nothing may crash, and a store
// that succeeds must be found again by the next load.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/Catalog.h"
#include "files/CatalogCompress.h"
#include "files/CatalogFormat.h"
#include "util/PlainUiHost.h"

namespace {

namespace fs = std::filesystem;

const std::string& Folder() {
  static const std::string folder = [] {
    const char* base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/hibiki-fuzz-catalog-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  static const bool cleanedAtExit = [] {
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folder, ec);
    });
    return true;
  }();
  (void)cleanedAtExit;
  return folder;
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hibiki;
  if (size < 2) return 0;
  size_t split = static_cast<size_t>(data[0] | data[1] << 8);
  data += 2;
  size -= 2;
  if (split > size) split = size;

  // The byte layer on its own.
  const TIndexContents parsed = ParseIndex(data, split);
  if (parsed.WholeLength > split) __builtin_trap();
  TCatalogBlock block;
  ParseBlock(data + split, size - split, block);

  static PlainUiHost host;
  host.SetQuiet(true);
  host.ClearMessages();
  const std::string dir = Folder();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  Write(dir + "/catalog.idx", data, split);
  Write(dir + "/catalog.dat", data + split, size - split);

  TCatalog catalog(host);
  catalog.Init(dir);
  int32_t key = 0;
  catalog.SetKeyFunction([&](const std::string&) { return key; });
  catalog.LoadIndex();
  std::vector<TFilesItem> rows;
  size_t looked = 0;
  for (const TCatalogIndex& item : std::vector<TCatalogIndex>(catalog.Items())) {
    if (++looked > 64) break;
    key = item.Key;
    catalog.BeginFolder(item.Folder);  // no scan: the names found stay empty
    rows.clear();
    catalog.MergeTitles(item.Folder, rows);
    if (!rows.empty()) __builtin_trap();
    catalog.StoredGain(item.Folder, "a.mdx");
  }

  TCatalogCompress compress(catalog, host);
  compress.SetFolderExists([](const std::string&) { return true; });
  compress.Open();
  if (compress.OptimiseEnabled() && compress.Optimise()) {
    if (!compress.After() || compress.After()->Invalid != 0) __builtin_trap();
  }
  compress.Close();

  // A store on top of whatever is there now: either refused or found again.
  key = 5;
  const std::string folder = "/fuzz/folder";
  if (catalog.StoreFolder(folder, {{"a.mdx", "title"}, {"b.mdx", ""}})) {
    catalog.LoadIndex();
    if (catalog.FindFolder(folder) == 0) __builtin_trap();
    // A gain kept beside a title is read back as written, titles untouched.
    const TSongGain gain{-4.5, 0.25};
    if (catalog.StoreGain(folder, "b.mdx", "", gain)) {
      catalog.LoadIndex();
      if (catalog.StoredGain(folder, "b.mdx") != gain) __builtin_trap();
    }
  }
  return 0;
}
