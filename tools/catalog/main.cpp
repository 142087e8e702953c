// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-catalog build SONGS_FOLDER OUT_FOLDER: an online catalog service as
// static files, titles read by the player's own title reading.

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "CatalogBuilder.h"
#include "drivers/gFileInfo.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PlayerWindow.h"
#include "play/PlayerSession.h"
#include "util/FileUtil.h"
#include "util/PlainUiHost.h"
#include "util/ProgramFolders.h"
#include "util/Version.h"

namespace {

// Command-line front of the catalog builder: it checks the arguments, starts a player session for
// reading titles and hands a title callback to BuildCatalogService. The callback loads drivers on
// demand, so the session must be started before the build. The exit code is 0 on success or help,
// 1 when the build fails and 2 for wrong arguments.
void Usage() {
  std::fprintf(stderr,
               "%s %s catalog tool\n"
               "usage: hibiki-catalog build SONGS_FOLDER OUT_FOLDER\n"
               "  writes an online catalog of the songs below SONGS_FOLDER into OUT_FOLDER;\n"
               "  serve OUT_FOLDER with any static web server and set the player's\n"
               "  SoundlakeServiceURL (or hibiki-cli --service) to its address\n",
               hibiki::kProgramName, hibiki::ProgramVersion());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hibiki;
  std::vector<std::string> args(argv, argv + argc);
  // Handled first, because the argument counts tested below leave no room for --home.
  if (!ApplyHomeOption(args)) {
    std::fprintf(stderr, "hibiki-catalog: --home needs a folder\n");
    return 2;
  }
  if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
    Usage();
    return 0;
  }
  if (args.size() != 4 || args[1] != "build") {
    Usage();
    return 2;
  }
  PlainUiHost host;
  host.SetQuiet(true);
  TPlayerWindowFlags window;
  window.modalDialogOpen = true;  // nothing is rendered
  TPlayerSession session(host, window, TSettingsAccess::ReadOnly);
  session.StartPlayer();
  std::set<DriverMode> tried;
  const TTitleReader titleOf = [&](const std::string& path) {
    TgFileInfo info;
    info.SetFile(path);
    const DriverMode mode = info.GetDriverMode();
    // FMP, PMD and SPC titles are read by their driver libraries.
    if (mode != dmKagura && mode != dmMXDRVg && tried.insert(mode).second) sdLoadDriver(mode);
    info.ReadTitles();
    const std::string title = info.Title();
    // A title that is just the file name in brackets, such as "[a.mdx]", counts as no title.
    const std::string fallback = "[" + FileNameOf(path) + "]";
    return title == fallback ? std::string() : title;
  };
  TCatalogBuildReport report;
  std::string error;
  const bool ok = BuildCatalogService(args[2], args[3], titleOf, report, error);
  // Printed before the result is tested, so the warnings also appear when the build fails.
  for (const std::string& warning : report.Warnings)
    std::fprintf(stderr, "hibiki-catalog: %s\n", warning.c_str());
  if (!ok) {
    std::fprintf(stderr, "hibiki-catalog: %s\n", error.c_str());
    return 1;
  }
  std::printf(
      "%d songs in %d folders, %d sample files; %d files written, %d unchanged, %d removed\n",
      report.Songs, report.Folders, report.SampleFiles, report.Written, report.Unchanged,
      report.Removed);
  return 0;
}
