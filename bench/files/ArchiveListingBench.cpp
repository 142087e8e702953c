// SPDX-License-Identifier: GPL-3.0-or-later
// Listing a solid 7z archive of small MDX songs as a folder with every title read:
// the songs share one compressed stream, so each must not unpack the stream from
// its start again. The time per song should stay the same as the count grows.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "ArchiveBuilder.h"
#include "files/ArchiveCache.h"
#include "files/FileBrowser.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace {

namespace fs = std::filesystem;
using namespace hibiki;

class NoPlayer final : public IFilePlayer {
 public:
  void PlayFile(const std::string&) override {}
  std::string PlayingPath() const override { return {}; }
};

// A song of 4 KiB: its title line, then bytes that do not compress much.
std::vector<uint8_t> Song(int index, uint32_t& seed) {
  const std::string title = "Song number " + std::to_string(index) + "\r\n\x1a";
  std::vector<uint8_t> bytes(title.begin(), title.end());
  while (bytes.size() < 4096) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    bytes.push_back(static_cast<uint8_t>(seed & 0x3F));
  }
  return bytes;
}

// Solid archives of n songs in a folder, made once per run, removed at exit.
struct Archives {
  Archives() {
    std::string pattern = (fs::temp_directory_path() / "hibiki-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
  }
  ~Archives() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  const std::string& Of(int songs) {
    auto it = paths.find(songs);
    if (it != paths.end()) return it->second;
    std::vector<archive_test::Member> members;
    uint32_t seed = 2463534242u;
    for (int i = 0; i < songs; ++i)
      members.push_back({"songs/song" + std::to_string(i) + ".mdx", Song(i, seed)});
    const std::string path = root + "/set" + std::to_string(songs) + ".7z";
    archive_test::WriteBytes(path, archive_test::WriteWithLibarchive("7zip", members));
    return paths[songs] = path;
  }
  std::string root;
  std::map<int, std::string> paths;
};

Archives& TheArchives() {
  static Archives archives;
  return archives;
}

bool EveryDriver(DriverMode) { return true; }

void BM_SolidArchiveFirstListing(benchmark::State& state) {
  ResetSettingsToDefaults();
  const int songs = static_cast<int>(state.range(0));
  const std::string archive = TheArchives().Of(songs);
  PlainUiHost host;
  host.SetQuiet(true);
  NoPlayer player;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string catalog = TheArchives().root + "/catalog";
    std::error_code ec;
    fs::remove_all(catalog, ec);
    state.ResumeTiming();
    TArchiveCache cache(TheArchives().root + "/cache");
    TFileBrowser browser(host, player, catalog, {{"/", "root"}}, nullptr, &cache);
    browser.List().SetDriverAvailable(EveryDriver);
    std::string error;
    if (!browser.ListFolder(archive + "/songs", error)) state.SkipWithError(error.c_str());
    if (browser.List().TitlesRead() != songs) state.SkipWithError("not every title was read");
  }
  state.SetItemsProcessed(state.iterations() * songs);
}
BENCHMARK(BM_SolidArchiveFirstListing)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
