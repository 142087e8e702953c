// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Command-line option parsing shared by the subcommands: one table of every
// option with its value kind and range; each command names the options it takes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hibiki::cli {

enum class OptionKind { Flag, Int, Text };

struct CliOption {
  const char* name;
  OptionKind kind;
  // What the value is, as the usage lines name it ("HZ", "wav|mp3"); "" for a flag.
  const char* value = "";
  int64_t lo = 0;
  int64_t hi = 0;
};

// Every option of every command.
const std::vector<CliOption>& OptionTable();
// The option of that name; nullptr for none.
const CliOption* FindOption(const std::string& name);

// The arguments of one command: options by name (flags map to "") and the
// positional arguments in order.
struct ParsedArgs {
  std::map<std::string, std::string> options;
  std::vector<std::string> positional;

  bool Has(const std::string& name) const { return options.count(name) != 0; }
  const std::string& Text(const std::string& name) const { return options.at(name); }
  // An Int option's value (already checked against its range).
  int64_t Int(const std::string& name) const;
};

// Parses args, accepting only the options named in allowed; false (with a
// message) on an unknown option, a missing value or a value out of range.
bool ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& allowed,
               ParsedArgs& parsed);

// Chooses the MDX driver named by --mdx-driver (kagura or mxdrvg) for this run;
// false (with a message) for another name. Call once the settings are read.
bool ApplyMdxDriverOption(const ParsedArgs& parsed);

// The environment variable through which "--service URL" reaches every command.
inline constexpr const char* kServiceEnvironmentVariable = "HIBIKI_SERVICE_URL";
// Removes "--service URL" or "--service=URL" from args (args[0] is kept) and
// passes it on; false when "--service" has no value.
bool ApplyServiceOption(std::vector<std::string>& args);

// A song or folder named on the command line as the core names it: an online
// path ("#:\a\b.mdx") or a link ("snlk:///a/b.mdx", "%20" and "%23" decoded)
// becomes the code-page-932 virtual path; anything else stays as it is.
std::string SongPathArgument(const std::string& arg);
bool IsOnlineArgument(const std::string& arg);

// False (with a message) when --dsp names no plug-in the program knows.
bool CheckDspOption(const ParsedArgs& parsed);
// Loads the DSP plug-in named by --dsp (enhancer or lv2:URI) for this run; one
// that cannot run is told and the songs go through without it.
void ApplyDspOption(const ParsedArgs& parsed);

// Prints "hibiki-cli: " + text to standard error. Text from files is shown with
// its control characters as "?" here and in PrintLine, so that no name or title
// can send its own escape sequences to the terminal.
void Error(const std::string& text);
// Prints one line of text to standard output.
void PrintLine(const std::string& text);

}  // namespace hibiki::cli
