// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A catalog in a fresh folder, with helpers to lay out song folders and to read
// and write the catalog files as bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDataFolder.h"
#include "files/Catalog.h"
#include "util/PlainUiHost.h"

namespace hibiki::testing {

using Bytes = std::vector<uint8_t>;

// Lowest byte first: 0x1234 becomes 34 12 00 00. The unsigned copy keeps the shifts well defined
// for negative values.
inline Bytes Int32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}
// The length is a single byte in front, so the text may hold at most 255 characters.
inline Bytes Str(const std::string& s) {
  const std::string withLength = static_cast<char>(s.size()) + s;
  return Bytes(withLength.begin(), withLength.end());
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class CatalogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.SetQuiet(true);
    catalogDir_ = temp_.File("Catalog");
    catalog_.Init(catalogDir_);
    // Every folder on one volume unless a test says otherwise.
    catalog_.SetKeyFunction([](const std::string&) { return 0x1234; });
  }

  // A song folder holding the named files (content: an MDX title line).
  std::string Folder(const std::string& name, const std::vector<std::string>& files) {
    const std::string dir = temp_.File(name);
    std::filesystem::create_directories(dir);
    for (const std::string& f : files)
      std::ofstream(dir + "/" + f, std::ios::binary) << "t\r\n\x1a";
    return dir;
  }
  std::vector<TFilesItem> Merge(const std::string& folder, bool* dirty = nullptr) {
    catalog_.BeginFolder(folder);
    catalog_.AddExtension(".MDX");
    catalog_.ScanFiles();
    std::vector<TFilesItem> rows;
    const bool d = catalog_.MergeTitles(folder, rows);
    if (dirty) *dirty = d;
    return rows;
  }
  static Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  Bytes IndexBytes() const { return ReadBytes(catalog_.IndexFileName()); }
  Bytes DataBytes() const { return ReadBytes(catalog_.DataFileName()); }

  // Members are destroyed in reverse order, so the catalog goes before the host it was given and
  // before its folder.
  TempDataFolder temp_;
  PlainUiHost host_;
  TCatalog catalog_{host_};
  std::string catalogDir_;
};

}  // namespace hibiki::testing
