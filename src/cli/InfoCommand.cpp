// hibiki-cli info FILE: driver mode, display title and the driver report.

#include <cstdio>

#include "CliOptions.h"
#include "CliSession.h"
#include "Commands.h"
#include "engine/PCMOut.h"
#include "engine/SndDrv.h"
#include "util/Settings.h"

namespace hibiki::cli {

int InfoCommand(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
    Error("usage: hibiki-cli info FILE");
    return kExitUsage;
  }
  CliSession session;
  session.Window().modalDialogOpen = true;  // nothing is rendered
  MainINI.SystemConfig.UseDSound = kDeviceNull;
  std::string reason;
  const bool ok = session.StartSong(args[0], reason);
  const DriverMode mode = session.FileInfo().GetDriverMode();
  std::printf("DriverMode: %d (%s)\n", mode, DriverModeName(mode));
  if (session.FileInfo().Loaded()) std::printf("Title: %s\n", session.TitleUtf8().c_str());
  if (ok) {
    std::string report = sdGetDriverInfoText();
    std::string line;
    for (char c : report) {
      if (c == '\r') continue;
      if (c == '\n') {
        std::printf("%s\n", line.c_str());
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) std::printf("%s\n", line.c_str());
    sdStop();
    return kExitOk;
  }
  Error(reason);
  return kExitSongFailed;
}

}  // namespace hibiki::cli
