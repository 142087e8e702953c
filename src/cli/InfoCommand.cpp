// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli info FILE: driver mode, display title, length and the driver
// report; with --json the song record alone.

#include <cstdio>
#include <optional>

#include "CliOptions.h"
#include "CliSession.h"
#include "CommandUsage.h"
#include "Commands.h"
#include "Interrupt.h"
#include "convert/SongConvert.h"
#include "drivers/DriverTable.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "play/SongRecord.h"
#include "util/Cp932Text.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki::cli {
namespace {

// A report line for the terminal: the report holds code-page-932 texts (titles,
// comments) beside file names that are already UTF-8 here.
std::string TerminalLine(const std::string& line) { return ReportTextToUtf8(line); }

void PrintLoudness(const TLoudness& loudness) {
  char text[160];
  std::snprintf(text, sizeof text,
                "Loudness: %.1f LUFS\nLoudnessRange: %.1f LU\nSamplePeak: %.1f dBFS\n"
                "TruePeak: %.1f dBTP\nReplayGain: %s\n",
                loudness.IntegratedLufs, loudness.RangeLu, MagnitudeDb(loudness.SamplePeak),
                MagnitudeDb(loudness.TruePeak.value_or(loudness.SamplePeak)),
                ReplayGainText(GainOf(loudness).GainDb).c_str());
  std::fputs(text, stdout);
}

// The song rendered as "render" renders it by default, measured; none with the
// reason on stderr.
std::optional<TLoudness> MeasuredLoudness(CliSession& session, const std::string& song) {
  Twaveenc renderer;
  renderer.SetExternalAbort(&InstallInterruptHandlers());
  std::optional<TLoudness> loudness;
  std::string reason;
  const auto start = [&](std::string& why) { return session.Control().PlayFile(song, why); };
  const TRenderResult result =
      MeasureSong(renderer, start, session.Window(), TRenderOptions{}, loudness, reason);
  if (result == TRenderResult::Aborted || Interrupted()) DieOfInterrupt();
  if (result != TRenderResult::Written) {
    Error(TrArgs("%1: ラウドネスを測れませんでした: %2", {song, Tr(reason)}));
  } else if (!loudness) {
    Error(TrArgs("%1: ラウドネスを測れませんでした: 曲が -70 LUFS を超えません", {song}));
  }
  return loudness;
}

}  // namespace

int InfoCommand(const std::vector<std::string>& args) {
  ParsedArgs a;
  const TCommandUsage& usage = UsageOf("info");
  if (!ParseArgs(args, CommandOptions(usage), a) || a.positional.size() != 1 ||
      a.positional[0].empty()) {
    PrintUsageError(usage);
    return kExitUsage;
  }
  const std::string& file = a.positional[0];
  CliSession session;
  if (!ApplyMdxDriverOption(a)) return kExitUsage;
  session.Window().modalDialogOpen = true;  // nothing is rendered
  MainINI.SystemConfig.UseDSound = kDeviceNull;
  std::string reason;
  // A song that cannot be read or loaded gives its reason alone: nothing on
  // standard output, in either form, so that no script takes half a record for
  // a result.
  if (!session.Control().PlayFile(SongPathArgument(file), reason)) {
    Error(reason);
    return kExitSongFailed;
  }
  TSongRecord record = PlayingSongRecord(session.Control(), file);
  if (a.Has("--json")) {
    sdStop();
    if (a.Has("--loudness")) record.Loudness = MeasuredLoudness(session, SongPathArgument(file));
    std::printf("%s\n", SongRecordJson(record).c_str());
    return kExitOk;
  }
  const DriverMode mode = session.Control().FileInfo().GetDriverMode();
  std::printf("DriverMode: %d (%s)\n", mode, DriverModeName(mode));
  PrintLine("Title: " + session.Control().TitleUtf8());
  if (record.Composer && !record.Composer->empty()) PrintLine("Composer: " + *record.Composer);
  PrintLine("Length: " + SongLengthText(record.LengthMs));
  if (record.LoopLengthMs) PrintLine("LoopLength: " + SongLengthText(record.LoopLengthMs));
  std::string report = sdGetDriverInfoText();
  std::string line;
  for (char c : report) {
    if (c == '\r') continue;
    if (c == '\n') {
      PrintLine(TerminalLine(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) PrintLine(TerminalLine(line));
  sdStop();
  if (a.Has("--loudness")) {
    if (const std::optional<TLoudness> loudness = MeasuredLoudness(session, SongPathArgument(file)))
      PrintLoudness(*loudness);
  }
  return kExitOk;
}

}  // namespace hibiki::cli
