// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each command takes and how its help reads: one entry per command, from
// which the command's usage line, its --help, the usage error and the program's
// whole help are all made, and which names the options the command accepts.

#include <string>
#include <vector>

namespace hibiki::cli {

// One form of a command: its operands as written ("FILE... (-o OUT | -d OUTDIR)")
// and the optional options shown after them in brackets, each with the value
// name of the option table.
struct TSynopsis {
  const char* operands;
  std::vector<const char*> options;
};

struct TCommandUsage {
  const char* name;
  // Runs the command on the arguments after its name; the exit status.
  int (*run)(const std::vector<std::string>& args);
  std::vector<TSynopsis> forms;
  // Options written into the operands (render's -o and -d); accepted as well.
  std::vector<const char*> operandOptions;
  const char* summary;             // what the command does, one line
  std::vector<const char*> notes;  // the command's own help after the summary
};

const std::vector<TCommandUsage>& CommandUsages();
// The command of that name; nullptr for none.
const TCommandUsage* FindCommandUsage(const std::string& name);

// Every option the command accepts.
std::vector<std::string> CommandOptions(const TCommandUsage& command);
// "usage: hibiki-cli info FILE [--json] ..." with a line per form, wrapped.
std::string UsageText(const TCommandUsage& command);
// The usage, the summary and the notes: what "hibiki-cli COMMAND --help" prints.
std::string CommandHelpText(const TCommandUsage& command);
// What "hibiki-cli --help" prints: the program's options and every command with
// every option.
std::string ProgramHelpText();
// "hibiki-cli 0.1.0".
std::string VersionText();

// The command of that name, which must be one of the table's.
const TCommandUsage& UsageOf(const char* name);
// The command's usage on standard error, after a wrong command line.
void PrintUsageError(const TCommandUsage& command);

// Whether the arguments ask for help ("--help" or "-h" anywhere).
bool AsksForHelp(const std::vector<std::string>& args);

}  // namespace hibiki::cli
