// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli info FILE: driver mode, display title, length and the driver
// report; with --json the song record alone.

#include <cstdio>

#include "CliOptions.h"
#include "CliSession.h"
#include "Commands.h"
#include "drivers/DriverTable.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "play/SongRecord.h"
#include "util/Cp932Text.h"
#include "util/Settings.h"

namespace hibiki::cli {
namespace {

bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0)
        extra = 1;
      else if ((c & 0xF0) == 0xE0)
        extra = 2;
      else if ((c & 0xF8) == 0xF0)
        extra = 3;
      else
        return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return false;
    }
    i += extra + 1;
  }
  return true;
}

// A report line for the terminal: the report holds code-page-932 texts (titles,
// comments) beside file names that are already UTF-8 here.
std::string TerminalLine(const std::string& line) {
  return IsValidUtf8(line) ? line : Cp932ToUtf8(line);
}

}  // namespace

int InfoCommand(const std::vector<std::string>& args) {
  ParsedArgs a;
  if (!ParseArgs(args, {"--mdx-driver", "--json"}, a) || a.positional.size() != 1 ||
      a.positional[0].empty()) {
    Error("usage: hibiki-cli info FILE [--json] [--mdx-driver kagura|mxdrvg]");
    return kExitUsage;
  }
  const std::string& file = a.positional[0];
  CliSession session;
  if (!ApplyMdxDriverOption(a)) return kExitUsage;
  session.Window().modalDialogOpen = true;  // nothing is rendered
  MainINI.SystemConfig.UseDSound = kDeviceNull;
  std::string reason;
  const bool ok = session.Control().PlayFile(SongPathArgument(file), reason);
  if (a.Has("--json")) {
    if (!ok) {
      Error(reason);
      return kExitSongFailed;
    }
    std::printf("%s\n", SongRecordJson(PlayingSongRecord(session.Control(), file)).c_str());
    sdStop();
    return kExitOk;
  }
  const DriverMode mode = session.Control().FileInfo().GetDriverMode();
  std::printf("DriverMode: %d (%s)\n", mode, DriverModeName(mode));
  if (session.Control().FileInfo().Loaded()) PrintLine("Title: " + session.Control().TitleUtf8());
  if (ok) {
    const TSongRecord record = PlayingSongRecord(session.Control(), file);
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
    return kExitOk;
  }
  Error(reason);
  return kExitSongFailed;
}

}  // namespace hibiki::cli
