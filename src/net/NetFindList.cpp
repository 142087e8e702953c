// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/NetFindList.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "net/NetworkCatalog.h"
#include "net/ServiceNames.h"
#include "util/Cp932Text.h"
#include "util/FileBuf.h"
#include "util/Texts.h"

namespace hibiki {
namespace {

// Turns the catalog's blocks into one flat list and moves that list to and from a binary file.
// BuildFindList filters and normalises the entries, SaveFindList writes them, and LoadFindList
// reads them back, so the last two must agree on the order folder, name, title. The progress
// callback may be empty in all three.
std::string Percent(int32_t position, int32_t maximum) {
  char text[32];
  // A maximum of 0 counts as finished and gives "100.00" instead of dividing by zero; 1 of 3 gives
  // "33.33".
  std::snprintf(text, sizeof text, "%2.2f", maximum > 0 ? 100.0 * position / maximum : 100.0);
  return text;
}

std::string FilesText(int32_t position, int32_t maximum) {
  return std::to_string(position) + "/" + std::to_string(maximum) + "files (" +
         Percent(position, maximum) + "per)";
}

bool IsListName(const std::string& name) {
  if (name.empty()) return false;
  // The folder mark is taken off for the test, so "sub\" is checked as "sub".
  return IsPlainServiceName(name.back() == '\\' ? name.substr(0, name.size() - 1) : name);
}

}  // namespace

std::vector<TFindData> BuildFindList(const TNetworkCatalog& catalog,
                                     const TFindListProgress& progress) {
  std::vector<TFindData> items;
  const auto& records = catalog.Items();
  const auto count = static_cast<int32_t>(records.size());
  for (int32_t i = 0; i < count; ++i) {
    const auto& record = records[static_cast<size_t>(i)];
    // A record with offset 0 has no block to read, but still counts in the progress.
    if (record.DataOffset != 0) {
      TCatalogBlock block;
      bool headerBad = false;
      // An unreadable block adds nothing and the remaining records go on; headerBad is not looked
      // at here.
      if (catalog.ReadBlock(record.DataOffset, block, headerBad) &&
          IsServiceFolderKey(block.Folder)) {
        // Grows in steps: 4000 entries with room for 4096 and a block of 200 reserve 8096.
        if (items.capacity() < items.size() + block.Pairs.size())
          items.reserve(items.size() + 4096);
        for (const TCatalogPair& pair : block.Pairs)
          if (IsListName(pair.Name))
            items.push_back({block.Folder, pair.Name, NormalizeTitle(pair.Title)});
      }
    }
    if (progress)
      progress(Tr(std::string("検索リストを作成しています… ")) + std::to_string(i + 1) + "/" +
                   std::to_string(count) + "dirs (" + Percent(i + 1, count) + "per) " +
                   std::to_string(items.size()) + "files",
               i + 1, count);
  }
  return items;
}

bool SaveFindList(const std::string& fileName, const std::vector<TFindData>& items,
                  const TFindListProgress& progress) {
  TWriteFileBuf out;
  if (!out.Init(fileName)) return false;
  const auto count = static_cast<int32_t>(items.size());
  out.WriteInt(count);
  for (int32_t i = 0; i < count; ++i) {
    const TFindData& item = items[static_cast<size_t>(i)];
    out.WriteStr(CutCp932(item.Folder, kMaxDataStringLength));
    out.WriteStr(CutCp932(item.Name, kMaxDataStringLength));
    out.WriteStr(CutCp932(item.Title, kMaxDataStringLength));
    if (progress)
      progress(Tr(std::string("検索リストを保存しています… ")) + FilesText(i + 1, count), i + 1,
               count);
  }
  // The single writes are not tested; Close decides, and a failed file is removed so that no
  // partial list is loaded later.
  if (!out.Close()) {
    std::error_code ec;
    std::filesystem::remove(fileName, ec);
    return false;
  }
  return true;
}

bool LoadFindList(const std::string& fileName, std::vector<TFindData>& items,
                  const TFindListProgress& progress) {
  // Cleared first, so the early returns leave no old entries behind.
  items.clear();
  TReadFileBuf in;
  in.Init(fileName);
  if (!in.Load() || in.Size() < 4) return false;
  try {
    const int32_t count = in.ReadInt();
    // Every entry takes at least three length bytes.
    if (count < 0 || count > (in.Size() - 4) / 3) return false;
    items.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      TFindData item;
      item.Folder = in.ReadStr();
      item.Name = in.ReadStr();
      item.Title = in.ReadStr();
      items.push_back(std::move(item));
      // 2500 entries report at i = 0, 1024, 2048 and 2499.
      if (progress && ((i & 1023) == 0 || i + 1 == count))
        progress(Tr(std::string("検索リストを読み込んでいます… ")) + FilesText(i + 1, count), i + 1,
                 count);
    }
  } catch (const std::exception&) {
    // A read that throws midway discards the entries read so far.
    items.clear();
    return false;
  }
  return true;
}

}  // namespace hibiki
