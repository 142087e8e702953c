// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The online catalog in the cache folder: catalog.idx and catalog.dat in the
// title catalog's layout (files/CatalogFormat.h). The index is held in memory;
// folders are looked up by the CRC-16 of their key, computed once per load, and
// their blocks read one at a time from the data file.

#include <cstdint>
#include <string>
#include <vector>

#include "files/Catalog.h"
#include "files/CatalogFormat.h"

namespace hibiki {

class IUiHost;

class TNetworkCatalog {
 public:
  static constexpr const char* kDataHeaderBadText = "ネットワークカタログデータヘッダが異常です。";

  explicit TNetworkCatalog(IUiHost& host);

  // Points the catalog at the cache folder (trailing separator) and forgets the index.
  void Init(const std::string& cacheFolder);
  // Reads catalog.idx as the title catalog does (same header test and advice).
  void LoadIndex();
  const std::vector<TCatalogIndex>& Items() const { return catalog_.Items(); }
  std::string IndexFileName() const { return catalog_.IndexFileName(); }
  std::string DataFileName() const { return catalog_.DataFileName(); }

  // Data offset of the first record of the key; 0 when none.
  int32_t FindFolder(const std::string& key);
  // The block at a data offset. False when it is missing or damaged; headerBad
  // when the data file's header is wrong (the caller shows the message).
  bool ReadBlock(int32_t offset, TCatalogBlock& block, bool& headerBad) const;
  // The block of a folder key whose folder string equals the key.
  bool ReadFolder(const std::string& key, TCatalogBlock& block, bool& headerBad);

 private:
  TCatalog catalog_;
  std::vector<uint16_t> hashes_;
  bool hashed_ = false;
};

}  // namespace hibiki
