// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli play FILE|FOLDER|PLAYLIST [options], hibiki-cli play --device-list
// Plays through the output engine with a one-line status; a folder plays its
// songs one after another, a playlist its songs in its order. --device-list
// prints the streaming device's outputs.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

#include "CliOptions.h"
#include "CliSession.h"
#include "CommandUsage.h"
#include "Commands.h"
#include "drivers/DriverTable.h"
#include "engine/devices/DeviceTable.h"
#include "engine/devices/StreamOutputs.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "records/Visual.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki::cli {
namespace {

// Turns the command line into overrides of the audio settings, then plays the resulting song list
// to its end. The device, the output and the song list are checked before a session is opened. The
// overrides then go into the global settings, the output engine starts and the play control takes
// the list. Songs play one at a time: the command waits in the session's host and wakes at this
// interval to redraw the status line. A song that cannot be played is reported, and the list goes
// on.
constexpr uint32_t kStatusIntervalMs = 250;

// The leading carriage return draws each status over the one before. The time is cut to tenths,
// not rounded: 83450 ms shows as 01:23.4.
void PrintStatus(bool final) {
  TVisual visual;
  sdGetSongInfo(visual);
  const uint32_t ms = visual.PlayTime;
  std::printf("\r  %02u:%02u.%u  loop %d  tempo %d%s  ", ms / 60000, ms / 1000 % 60, ms / 100 % 10,
              static_cast<int>(visual.LoopCount), sdGetTempo(), sdIsPaused() ? "  paused" : "");
  // The line is closed only by the last status, or when the output is no terminal and cannot be
  // overwritten.
  if (final || !isatty(STDOUT_FILENO)) std::printf("\n");
  std::fflush(stdout);
}

// Plays the play list's next song until it ends (or the time limit); false when
// it did not start or the list is done (reason empty then).
bool PlayNextSong(CliSession& session, int64_t seconds, std::string& reason) {
  TPlayControl& control = session.Control();
  if (!control.PlayNext(reason)) return false;
  const std::string& path = control.PlayList()[static_cast<size_t>(control.CurrentIndex())];
  PrintLine(path + "  [" + DriverModeName(sdGetDriverMode()) + "]  " + control.TitleUtf8());
  const uint64_t start = session.Host().NowMs();
  // 0 means no limit, so without --seconds a song runs until the play control reports its end.
  const uint64_t limitMs = seconds > 0 ? static_cast<uint64_t>(seconds) * 1000 : 0;
  while (!control.SongEnded()) {
    // Returns when the song ends or the interval is over, whichever comes first, so the time limit
    // below may be noticed up to one interval late.
    session.Host().RunUntil([&control] { return control.SongEnded(); }, kStatusIntervalMs);
    if (limitMs > 0 && session.Host().NowMs() - start >= limitMs) break;
    if (!control.SongEnded() && isatty(STDOUT_FILENO)) PrintStatus(false);
  }
  PrintStatus(true);
  // After a break at the time limit the song is still running and has to be stopped before the
  // next one starts.
  sdStop();
  return true;
}

// One output per line as --output takes it, the system's default first.
int DeviceListCommand() {
  const std::vector<TStreamOutput> outputs = ListStreamOutputs();
  if (outputs.empty()) {
    Error(Tr("ストリーミングデバイスの出力先がありません"));
    return kExitDeviceFailed;
  }
  for (const TStreamOutput& o : outputs) PrintLine(o.Name);
  return kExitOk;
}

bool OutputListed(const std::string& name) {
  // The name must match exactly, as --device-list prints it.
  for (const TStreamOutput& o : ListStreamOutputs())
    if (o.Name == name) return true;
  Error(
      TrArgs("出力先 \"%1\" はありません (hibiki-cli play --device-list で一覧できます)", {name}));
  return false;
}

}  // namespace

int PlayCommand(const std::vector<std::string>& args) {
  ParsedArgs a;
  const TCommandUsage& usage = UsageOf("play");
  if (!ParseArgs(args, CommandOptions(usage), a)) {
    PrintUsageError(usage);
    return kExitUsage;
  }
  if (a.Has("--device-list")) {
    // --device-list stands alone: a song or a second option beside it is a usage error.
    if (!a.positional.empty() || a.options.size() != 1) {
      PrintUsageError(usage);
      return kExitUsage;
    }
    return DeviceListCommand();
  }
  if (a.positional.size() != 1 || !CheckDspOption(a)) {
    PrintUsageError(usage);
    return kExitUsage;
  }
  std::optional<int32_t> device, rate, loops;  // override the settings for this run
  if (a.Has("--device")) {
    const std::string& text = a.Text("--device");
    if (const TOutputDeviceRow* row = FindOutputDeviceByOption(text.c_str())) {
      device = row->kind;
    } else {
      std::string words;
      for (const TOutputDeviceRow& r : OutputDeviceRows())
        words += (words.empty() ? "" : ", ") + std::string(r.option);
      Error(TrArgs("不明なデバイス \"%1\" (%2)", {text, words}));
      PrintUsageError(usage);
      return kExitUsage;
    }
  }
  std::optional<std::string> output;
  if (a.Has("--output")) {
    // --output selects the streaming device by itself, so only a --device naming another one
    // contradicts it.
    if (device && *device != kDeviceStream) {
      Error(Tr("--output はストリーミングデバイスの出力先を指定します"));
      PrintUsageError(usage);
      return kExitUsage;
    }
    output = a.Text("--output");
    // OutputListed has already told the user why.
    if (!OutputListed(*output)) return kExitUsage;
    device = kDeviceStream;
  }
  if (a.Has("--rate")) rate = static_cast<int32_t>(a.Int("--rate"));
  if (a.Has("--loops")) loops = static_cast<int32_t>(a.Int("--loops"));
  const int64_t seconds = a.Has("--seconds") ? a.Int("--seconds") : 0;
  TPlayControl::TSongsToPlay songs = TPlayControl::SongsToPlay(a.positional[0]);
  if (!songs.Error.empty()) {
    Error(songs.Error);
    return kExitSongFailed;
  }
  for (const std::string& skipped : songs.Skipped) Error(TrArgs("飛ばしました: %1", {skipped}));
  if (songs.Songs.empty()) {
    Error(TrArgs("曲がありません: %1", {a.positional[0]}));
    return kExitSongFailed;
  }
  CliSession session;
  if (!ApplyMdxDriverOption(a)) return kExitUsage;
  ApplyDspOption(a);
  session.OpenCatalog();  // the songs' gains, when normalising
  auto& sys = MainINI.SystemConfig;
  // Only options that were given replace a setting. This has to happen before StartOutputEngine
  // below, so that the engine starts with this run's values.
  if (device) sys.UseDSound = *device;
  if (output) sys.DSoundDevice = *output;
  if (rate) sys.DSoundRate = *rate;
  if (loops) sys.LoopMax = *loops;
  session.Session().StartOutputEngine();
  session.Control().SetPlayList(std::move(songs.Songs));
  int status = kExitOk;
  std::string reason;
  // False with a reason means that this song failed and the loop goes on; false with an empty
  // reason means that the list is done. The reason must therefore be cleared after it is reported,
  // or the loop would not end.
  while (PlayNextSong(session, seconds, reason) || !reason.empty()) {
    if (!reason.empty()) {
      Error(reason);
      status = kExitSongFailed;
      reason.clear();
    }
  }
  // A failed song takes precedence over the fallback in the exit status, and the fallback message
  // is then left out.
  if (sdOutputFellBack() && status == kExitOk) {
    // The device may come from the stored settings instead of --device, so a row for it is not
    // certain.
    const TOutputDeviceRow* row = FindOutputDeviceRow(sys.UseDSound);
    Error(TrArgs("%1デバイスを使えなかったため、曲は無音デバイスで再生しました",
                 {row != nullptr ? row->name : Tr("指定の")}));
    status = kExitDeviceFailed;
  }
  return status;
}

}  // namespace hibiki::cli
