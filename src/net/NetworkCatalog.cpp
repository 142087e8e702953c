// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/NetworkCatalog.h"

#include "files/CatalogFile.h"
#include "util/Cp932Text.h"

namespace hibiki {

// Looks up folders of the online catalog in the index held in memory and reads their blocks from
// the data file. ReadFolder takes an offset from FindFolder and passes it to ReadBlock, which
// opens the file afresh and tests its header before reading the block. The hash list runs parallel
// to the index items and is built by the first FindFolder after a load, so Init and LoadIndex must
// both drop it.
TNetworkCatalog::TNetworkCatalog(IUiHost& host) : catalog_(host) {
  // Online folders belong to no volume.
  catalog_.SetKeyFunction([](const std::string&) { return 0; });
}

void TNetworkCatalog::Init(const std::string& cacheFolder) {
  catalog_.Init(cacheFolder);
  hashes_.clear();
  hashed_ = false;
}

void TNetworkCatalog::LoadIndex() {
  catalog_.LoadIndex();
  hashes_.clear();
  hashed_ = false;
}

int32_t TNetworkCatalog::FindFolder(const std::string& key) {
  const auto& items = catalog_.Items();
  if (!hashed_) {
    hashes_.clear();
    hashes_.reserve(items.size());
    for (const TCatalogIndex& item : items) hashes_.push_back(Crc16(item.Folder));
    hashed_ = true;
  }
  const uint16_t hash = Crc16(key);
  // Different folders can share a 16-bit hash, so the string comparison decides; the hash only
  // spares most of them. The first match wins.
  for (size_t i = 0; i < items.size(); ++i)
    if (hashes_[i] == hash && items[i].Folder == key) return items[i].DataOffset;
  return 0;
}

bool TNetworkCatalog::ReadBlock(int32_t offset, TCatalogBlock& block, bool& headerBad) const {
  headerBad = false;
  block = TCatalogBlock{};
  TCatalogFile file;
  if (offset <= 0 || !file.Open(DataFileName(), TCatalogFile::Mode::Read)) return false;
  std::vector<uint8_t> bytes;
  const size_t headerSize = HeaderSize(kCatalogDataHeader);
  if (!file.ReadAt(0, headerSize, bytes) ||
      !HasHeader(bytes.data(), bytes.size(), kCatalogDataHeader)) {
    headerBad = true;
    return false;
  }
  const int64_t fileSize = file.Size();
  if (!file.ReadAt(offset, 4, bytes)) return false;
  const int32_t size = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                            static_cast<uint32_t>(bytes[3]) << 24);
  // The stored size leaves out its own 4 bytes: size 20 at offset 100 needs a file of at least 124
  // bytes. Testing this first keeps a damaged size from causing a huge read.
  if (size < 5 || offset + static_cast<int64_t>(size) + 4 > fileSize) return false;
  if (!file.ReadAt(offset, static_cast<size_t>(size) + 4, bytes)) return false;
  return ParseBlock(bytes.data(), bytes.size(), block);
}

bool TNetworkCatalog::ReadFolder(const std::string& key, TCatalogBlock& block, bool& headerBad) {
  headerBad = false;
  const int32_t offset = FindFolder(key);
  if (offset == 0) return false;
  return ReadBlock(offset, block, headerBad) && block.Folder == key;
}

}  // namespace hibiki
