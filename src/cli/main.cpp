// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli: the player's core without a window.

#include <cstdio>
#include <string>
#include <vector>

#include "CliOptions.h"
#include "CommandUsage.h"
#include "Commands.h"
#include "util/ProgramFolders.h"
#include "util/Texts.h"

// Applies the options that hold for every command, then finds the named command in the usage table
// and runs it with the remaining words. The language is set first, so that even the earliest error
// is translated. Help that was asked for goes to standard output with success; help shown because
// of a mistake goes to standard error with the usage status.
int main(int argc, char** argv) {
  using namespace hibiki::cli;
  using hibiki::Tr;
  using hibiki::TrArgs;
  hibiki::FollowLocaleLanguage();
  std::vector<std::string> args(argv, argv + argc);
  if (!hibiki::ApplyHomeOption(args)) {
    Error(Tr("--home にはフォルダを指定してください"));
    return kExitUsage;
  }
  if (!ApplyServiceOption(args)) {
    Error(Tr("--service にはオンラインカタログのアドレスを指定してください"));
    return kExitUsage;
  }
  // The first word is the program's own name, so a command needs at least two.
  if (args.size() < 2) {
    std::fputs(ProgramHelpText().c_str(), stderr);
    return kExitUsage;
  }
  const std::string command = args[1];
  const std::vector<std::string> rest(args.begin() + 2, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    // "hibiki-cli help render" is "hibiki-cli render --help".
    const TCommandUsage* usage = rest.empty() ? nullptr : FindCommandUsage(rest[0]);
    if (!rest.empty() && usage == nullptr) {
      Error("unknown command \"" + rest[0] + "\"");
      std::fputs(ProgramHelpText().c_str(), stderr);
      return kExitUsage;
    }
    std::fputs((usage != nullptr ? CommandHelpText(*usage) : ProgramHelpText()).c_str(), stdout);
    return kExitOk;
  }
  if (command == "--version") {
    std::printf("%s\n", VersionText().c_str());
    return kExitOk;
  }
  const TCommandUsage* usage = FindCommandUsage(command);
  if (usage == nullptr) {
    Error(TrArgs("不明なコマンド \"%1\"", {command}));
    std::fputs(ProgramHelpText().c_str(), stderr);
    return kExitUsage;
  }
  // Tested before the command runs, so help is given even when its required arguments are missing.
  if (AsksForHelp(rest)) {
    std::fputs(CommandHelpText(*usage).c_str(), stdout);
    return kExitOk;
  }
  return usage->run(rest);
}
