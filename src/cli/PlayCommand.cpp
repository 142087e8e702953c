// hibiki-cli play FILE|FOLDER [--device null|stream|pro] [--rate HZ] [--seconds S] [--loops N]
// Plays through the output engine with a one-line status; a folder plays its
// songs one after another.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "CliOptions.h"
#include "CliSession.h"
#include "Commands.h"
#include "engine/PCMOut.h"
#include "engine/SndDrv.h"
#include "util/Settings.h"
#include "vis/Visual.h"

namespace hibiki::cli {
namespace {

constexpr const char* kUsage =
    "usage: hibiki-cli play FILE|FOLDER [--device null|stream|pro] [--rate HZ] [--seconds S] "
    "[--loops N]";
constexpr uint32_t kStatusIntervalMs = 250;

std::vector<std::string> SongsOf(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) return {path};
  std::vector<std::string> songs;
  for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
    if (entry.is_regular_file(ec) &&
        TgFileInfo::ClassifyExtension(entry.path().string()) != dmUnknown)
      songs.push_back(entry.path().string());
  }
  std::sort(songs.begin(), songs.end());
  return songs;
}

void PrintStatus(bool final) {
  TVisual visual;
  sdGetSongInfo(visual);
  const uint32_t ms = visual.PlayTime;
  std::printf("\r  %02u:%02u.%u  loop %d  tempo %d%s  ", ms / 60000, ms / 1000 % 60, ms / 100 % 10,
              static_cast<int>(visual.LoopCount), sdGetTempo(),
              sdIsPaused() ? "  paused" : "");
  if (final || !isatty(STDOUT_FILENO)) std::printf("\n");
  std::fflush(stdout);
}

// Plays one song until it ends (or the time limit); false when it did not start.
bool PlayOne(CliSession& session, const std::string& path, int64_t seconds) {
  std::string reason;
  bool ended = false;
  session.Window().SetOnNextSong([&ended] { ended = true; });
  if (!session.StartSong(path, reason)) {
    Error(reason);
    return false;
  }
  std::printf("%s  [%s]  %s\n", path.c_str(), DriverModeName(sdGetDriverMode()),
              session.TitleUtf8().c_str());
  const uint64_t start = session.Host().NowMs();
  const uint64_t limitMs = seconds > 0 ? static_cast<uint64_t>(seconds) * 1000 : 0;
  while (!ended) {
    session.Host().RunUntil([&ended] { return ended; }, kStatusIntervalMs);
    if (limitMs > 0 && session.Host().NowMs() - start >= limitMs) break;
    if (!ended && isatty(STDOUT_FILENO)) PrintStatus(false);
  }
  PrintStatus(true);
  sdStop();
  session.Window().SetOnNextSong({});
  return true;
}

}  // namespace

int PlayCommand(const std::vector<std::string>& args) {
  std::string target;
  int64_t seconds = 0;
  std::optional<int32_t> device, rate, loops;  // override the settings for this run
  ArgReader reader(args);
  while (!reader.Done()) {
    if (!reader.IsOption()) {
      if (!target.empty()) {
        Error(kUsage);
        return kExitUsage;
      }
      target = reader.Next();
      continue;
    }
    const std::string option = reader.Next();
    int64_t v = 0;
    std::string text;
    bool ok = true;
    if (option == "--device") {
      ok = reader.Value(option, text);
      if (ok) {
        if (text == "null") device = kDeviceNull;
        else if (text == "stream") device = kDeviceStream;
        else if (text == "pro") device = kDevicePro;
        else {
          Error("unknown device \"" + text + "\" (null, stream or pro)");
          ok = false;
        }
      }
    } else if (option == "--rate") {
      ok = reader.IntValue(option, 2400, TPCMOut::kMaxRate, v);
      rate = static_cast<int32_t>(v);
    } else if (option == "--seconds") {
      ok = reader.IntValue(option, 1, 86400, seconds);
    } else if (option == "--loops") {
      ok = reader.IntValue(option, 1, 99, v);
      loops = static_cast<int32_t>(v);
    } else {
      Error("unknown option " + option);
      ok = false;
    }
    if (!ok) {
      Error(kUsage);
      return kExitUsage;
    }
  }
  if (target.empty()) {
    Error(kUsage);
    return kExitUsage;
  }
  const auto songs = SongsOf(target);
  if (songs.empty()) {
    Error("no songs in " + target);
    return kExitSongFailed;
  }
  CliSession session;
  auto& sys = MainINI.SystemConfig;
  if (device) sys.UseDSound = *device;
  if (rate) sys.DSoundRate = *rate;
  if (loops) sys.LoopMax = *loops;
  sdStartOutputEngine();
  int status = kExitOk;
  for (const auto& song : songs) {
    if (!PlayOne(session, song, seconds)) status = kExitSongFailed;
  }
  return status;
}

}  // namespace hibiki::cli
