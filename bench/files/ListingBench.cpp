// SPDX-License-Identifier: GPL-3.0-or-later
// Listing a folder of 2000 MDX songs: the first listing reads every title from
// the songs and stores the folder in the catalog; every later listing takes all
// titles from the catalog (target: well under 50 ms).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "files/FileBrowser.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace {

namespace fs = std::filesystem;
using namespace hibiki;

constexpr int kSongs = 2000;

class NoPlayer final : public IFilePlayer {
 public:
  void PlayFile(const std::string&) override {}
  std::string PlayingPath() const override { return {}; }
};

// A folder of songs made once per run, removed at exit.
struct SongFolder {
  SongFolder() {
    std::string pattern = (fs::temp_directory_path() / "hibiki-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    songs = root + "/songs";
    fs::create_directories(songs);
    for (int i = 0; i < 20; ++i) fs::create_directories(songs + "/folder" + std::to_string(i));
    for (int i = 0; i < kSongs; ++i) {
      std::ofstream out(songs + "/song" + std::to_string(i) + ".mdx", std::ios::binary);
      out << "\x1b[32m\x83\x65\x83\x58\x83\x67 Song number " << i << "\x1b[m\r\n\x1a";
      out << std::string(512, '\0');
    }
  }
  ~SongFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string root, songs;
};

SongFolder& Folder() {
  static SongFolder folder;
  return folder;
}

// The listing does not depend on where the benchmark runs from.
bool EveryDriver(DriverMode) { return true; }

const std::vector<TDriveEntry> kDrives{{"/", "root"}, {"#:\\", "Soundlake ________ no analyze"}};

void BM_FirstListing(benchmark::State& state) {
  ResetSettingsToDefaults();
  SongFolder& f = Folder();
  PlainUiHost host;
  host.SetQuiet(true);
  NoPlayer player;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(f.root + "/first-catalog", ec);
    state.ResumeTiming();
    TFileBrowser browser(host, player, f.root + "/first-catalog", kDrives);
    browser.List().SetDriverAvailable(EveryDriver);
    std::string error;
    if (!browser.ListFolder(f.songs, error)) state.SkipWithError(error.c_str());
    if (browser.List().TitlesRead() != kSongs || browser.Catalog().Items().size() != 1)
      state.SkipWithError("not every title was read and stored");
  }
}
BENCHMARK(BM_FirstListing)->Unit(benchmark::kMillisecond);

void BM_ListingFromTheCatalog(benchmark::State& state) {
  ResetSettingsToDefaults();
  SongFolder& f = Folder();
  PlainUiHost host;
  host.SetQuiet(true);
  NoPlayer player;
  const std::string catalog = f.root + "/catalog";
  {
    TFileBrowser first(host, player, catalog, kDrives);
    first.List().SetDriverAvailable(EveryDriver);
    std::string error;
    if (!first.ListFolder(f.songs, error)) state.SkipWithError(error.c_str());
  }
  TFileBrowser browser(host, player, catalog, kDrives);
  browser.List().SetDriverAvailable(EveryDriver);
  browser.List().SetCurrentPath(f.songs);
  for (auto _ : state) {
    browser.List().RefreshList();
    browser.List().FillTitles();  // finds every title there and stops
    if (browser.List().TitlesPending() || browser.List().TitlesRead() != 0)
      state.SkipWithError("a title was read from a song file");
  }
  state.counters["rows"] = browser.Files().RowCount();
  if (browser.Files().RowCount() != kSongs + 24) state.SkipWithError("songs missing from the list");
}
BENCHMARK(BM_ListingFromTheCatalog)->Unit(benchmark::kMillisecond);

}  // namespace
