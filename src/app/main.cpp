// The window program: reads --home, creates the main window (whose creation is
// the start-up) and runs the event loop.
#include <QApplication>

#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "util/ProgramFolders.h"

int main(int argc, char* argv[]) {
  std::vector<std::string> args(argv, argv + argc);
  if (!hibiki::ApplyHomeOption(args)) return 2;
  QApplication app(argc, argv);
  // The arguments Qt has not taken for itself (-platform and the like).
  std::vector<std::string> rest(argv, argv + argc);
  hibiki::ApplyHomeOption(rest);
  hibiki::app::TMainOptions options;
  options.Args.assign(rest.begin() + 1, rest.end());
  hibiki::app::TMain main(options);
  if (main.Terminated()) return main.ExitStatus();
  main.show();
  return QApplication::exec();
}
