// SPDX-License-Identifier: GPL-3.0-or-later
// The online search over a catalog of 20 000 entries: building the search list
// from the cached catalog, loading catalog.seek, and one whole search (every
// slice one after the other, as the timer would run them).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "files/CatalogFormat.h"
#include "net/NetFind.h"
#include "net/NetFindList.h"
#include "net/Network.h"
#include "net/NetworkCatalog.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Each benchmark writes the same made-up catalog to a folder under the temporary directory and
// loads its index through TNetworkCatalog before its timed loop starts. BuildFindList turns the
// loaded catalog into search entries, which are then timed directly, saved to the seek file and
// read back, or handed to TNetFindScan. Writing the catalog and loading its index are therefore
// not part of the measured times.
constexpr int kFolders = 200;
constexpr int kSongsPerFolder = 100;

// A cached online catalog (catalog.idx, catalog.dat) of 200 folders of 100 songs.
fs::path WriteCatalog() {
  const fs::path cache =
      fs::temp_directory_path() / "hibiki-netfind-bench" / TNetwork::kCacheFolderName;
  fs::create_directories(cache);
  std::vector<uint8_t> index = EncodeHeader(kCatalogIndexHeader);
  std::vector<uint8_t> data = EncodeHeader(kCatalogDataHeader);
  // One pass adds one folder: its block goes to the data, its record to the index. With k = 3 and
  // i = 7 the key is "album3\" and the entry is "song7.mdx" with the title "Chip tune number 7
  // from album 3".
  for (int k = 0; k < kFolders; ++k) {
    std::vector<TCatalogPair> pairs;
    for (int i = 0; i < kSongsPerFolder; ++i)
      pairs.push_back(
          {"song" + std::to_string(i) + ".mdx",
           "Chip tune number " + std::to_string(i) + " from album " + std::to_string(k)});
    const std::string key = "album" + std::to_string(k) + "\\";
    // Taken before EncodeBlock appends to data, so it is where this folder's block starts; the
    // first one lies just past the encoded header. Taken after the call, it would point at the
    // block's end.
    const auto offset = static_cast<int32_t>(data.size());
    EncodeBlock(key, pairs, data);
    const auto record = EncodeIndexRecord(0, offset, key);
    index.insert(index.end(), record.begin(), record.end());
  }
  // Both streams are temporaries that close at the end of their statement, so the files are
  // complete before a benchmark opens them. Opening truncates, so a later call replaces the files
  // instead of adding to them.
  std::ofstream(cache / "catalog.idx", std::ios::binary)
      .write(reinterpret_cast<const char*>(index.data()),
             static_cast<std::streamsize>(index.size()));
  std::ofstream(cache / "catalog.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return cache;
}

struct TQuietView final : INetFindView {
  void ShowInformation(const std::string&) override {}
  void ShowProgress(int32_t, int32_t) override {}
  void ResultsChanged() override {}
  void RunningChanged(bool) override {}
};

void BM_BuildFindList(benchmark::State& state) {
  const fs::path cache = WriteCatalog();
  PlainUiHost host;
  host.SetQuiet(true);
  TNetworkCatalog catalog(host);
  catalog.Init(cache.string() + "/");
  catalog.LoadIndex();
  // The list is a temporary, so each iteration also pays for freeing it.
  for (auto _ : state) benchmark::DoNotOptimize(BuildFindList(catalog, nullptr));
}
BENCHMARK(BM_BuildFindList)->Unit(benchmark::kMillisecond);

void BM_LoadFindList(benchmark::State& state) {
  const fs::path cache = WriteCatalog();
  PlainUiHost host;
  host.SetQuiet(true);
  TNetworkCatalog catalog(host);
  catalog.Init(cache.string() + "/");
  catalog.LoadIndex();
  const std::string seek = (cache / TNetwork::kSeekFileName).string();
  // Saved once before the loop, so only reading the file back is timed.
  SaveFindList(seek, BuildFindList(catalog, nullptr), nullptr);
  std::vector<TFindData> items;
  for (auto _ : state) benchmark::DoNotOptimize(LoadFindList(seek, items, nullptr));
}
BENCHMARK(BM_LoadFindList)->Unit(benchmark::kMillisecond);

// The whole search of two terms over the 20 000 entries, slice after slice as
// the timer runs them.
void BM_WholeSearch(benchmark::State& state) {
  const fs::path cache = WriteCatalog();
  PlainUiHost host;
  host.SetQuiet(true);
  TNetworkCatalog catalog(host);
  catalog.Init(cache.string() + "/");
  catalog.LoadIndex();
  TNetFindScan scan;
  scan.SetItems(BuildFindList(catalog, nullptr));
  std::vector<TNetFindHit> hits;
  for (auto _ : state) {
    // Cleared for each search, so the "hits" counter below reports the last search and not a sum
    // over all iterations.
    hits.clear();
    scan.Start("song1", "album 1", "");
    // Step returns false when the search is over, so one iteration covers all its slices without
    // the waits between timer ticks.
    while (scan.Step(TNetFind::kSliceItems, hits)) {}
  }
  state.counters["entries"] = static_cast<double>(scan.Count());
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_WholeSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hibiki
