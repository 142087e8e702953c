// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: reads --home, creates the main window (whose creation is
// the start-up), offers it to the desktop's media controls and runs the event loop.
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/MprisService.h"
#include "util/ProgramFolders.h"
#include "util/Texts.h"
#include "util/Version.h"

namespace {

// Qt aborts when it finds no display; say so in one line instead.
bool HasDisplay(const std::vector<std::string>& args) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  for (const std::string& a : args)
    if (a == "-platform" || a.rfind("-platform=", 0) == 0) return true;
  return false;
}

}  // namespace

namespace {

// --help and --version answer on the terminal and end the program before any window.
bool AnsweredInfoOption(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::printf(
          "usage: hibiki [--home DIR] [FILE | FOLDER | snlk:///PATH]\n"
          "Plays X68000 MDX, PC-98 FMP and PMD, and SNES SPC songs in a window.\n"
          "  FILE        a song to play (a second start hands it to the running window)\n"
          "  FOLDER      a folder to open in the file list\n"
          "  --home DIR  one folder for the settings, caches and logs (as HIBIKI_HOME)\n"
          "  --help      this text\n"
          "  --version   the program's version\n"
          "hibiki-cli plays, lists and renders songs without a window.\n");
      return true;
    }
    if (args[i] == "--version") {
      std::printf("hibiki %s\n", hibiki::ProgramVersion());
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  hibiki::FollowLocaleLanguage();
  std::vector<std::string> args(argv, argv + argc);
  if (AnsweredInfoOption(args)) return 0;
  if (!hibiki::ApplyHomeOption(args)) {
    std::fprintf(stderr, "hibiki: --home needs a folder\n");
    return 2;
  }
  if (!HasDisplay(args)) {
    std::fprintf(stderr,
                 "hibiki: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                 "hibiki-cli plays songs without a window\n");
    return 1;
  }
  QApplication::setApplicationName(QStringLiteral("hibiki"));
  QApplication::setApplicationVersion(QString::fromLatin1(hibiki::ProgramVersion()));
  QApplication::setDesktopFileName(QStringLiteral("io.github.hibiki_player.Hibiki"));
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/hibiki/hibiki.svg")));
  // The arguments Qt has not taken for itself (-platform and the like).
  std::vector<std::string> rest(argv, argv + argc);
  hibiki::ApplyHomeOption(rest);
  hibiki::app::TMainOptions options;
  options.Args.assign(rest.begin() + 1, rest.end());
  hibiki::app::TMain main(options);
  if (main.Terminated()) return main.ExitStatus();
  main.show();
  hibiki::app::TMprisService mpris(
      main.Player(),
      [&main] {
        main.showNormal();
        main.raise();
        main.activateWindow();
      },
      [&main] { main.close(); });
  return QApplication::exec();
}
