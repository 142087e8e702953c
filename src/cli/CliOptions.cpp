// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/driver/MdxDriverChoice.h"
#include "engine/dsp/DspLayer.h"
#include "engine/output/PCMOut.h"
#include "util/Cp932Text.h"
#include "util/Settings.h"
#include "util/TerminalText.h"
#include "util/Texts.h"
#include "util/VirtualPath.h"

namespace hibiki::cli {
namespace {
// Turns the words of a hibiki-cli command line into checked values and passes on the choices that
// outlive parsing. ParseArgs looks up each dashed word in one static table and in the command's
// own list, then stores values as text in ParsedArgs, where Int converts them on request. The
// Apply functions hand results on through an environment variable, the driver choice or the DSP
// layer. ApplyServiceOption has to run before a CliSession is constructed, because that
// constructor reads the variable.
constexpr const char* kLinkPrefix = "snlk:///";
}  // namespace

// Handles the first --service it meets and returns, so a second one stays in args.
bool ApplyServiceOption(std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    std::string value;
    if (args[i] == "--service") {
      // Refused before args is touched, so a failed call leaves the list as it was.
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      value = args[i + 1];
      // The value was copied above because erasing moves or destroys the strings it came from.
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else if (args[i].rfind("--service=", 0) == 0) {
      // 10 is the length of "--service=", so "--service=x" gives "x".
      value = args[i].substr(10);
      if (value.empty()) return false;
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      continue;
    }
    // The final 1 overwrites an inherited value, so the option wins over the environment. setenv
    // copies the text, so the local string may end here.
    setenv(kServiceEnvironmentVariable, value.c_str(), 1);
    return true;
  }
  return true;
}

bool IsOnlineArgument(const std::string& arg) {
  return arg.rfind(kLinkPrefix, 0) == 0 || arg.rfind("#:\\", 0) == 0;
}

std::string SongPathArgument(const std::string& arg) {
  if (arg.rfind(kLinkPrefix, 0) == 0) {
    std::string decoded;
    for (size_t i = 0; i < arg.size(); ++i) {
      // Only these two escapes are decoded; "%41" stays as three characters. Near the end of arg,
      // compare takes the shorter rest and finds no match, so arg[i + 2] below exists.
      if (arg.compare(i, 3, "%20") == 0 || arg.compare(i, 3, "%23") == 0) {
        // The third character tells the two apart: '0' in "%20", '3' in "%23". Adding 2 here and 1
        // in the loop skips the whole escape.
        decoded += arg[i + 2] == '0' ? ' ' : '#';
        i += 2;
      } else {
        decoded += arg[i];
      }
    }
    return Utf8ToCp932("#:\\" + LinkToVirtualPath(decoded.substr(std::string(kLinkPrefix).size())));
  }
  if (arg.rfind("#:\\", 0) == 0) return Utf8ToCp932(arg);
  return arg;
}

void Error(const std::string& text) {
  // A reason handed up by the core is one of its texts: shown in the active language.
  std::fprintf(stderr, "hibiki-cli: %s\n", TerminalSafe(Tr(text), true).c_str());
}

void PrintLine(const std::string& text) { std::printf("%s\n", TerminalSafe(text).c_str()); }

static_assert(kOutputRateMax == TPCMOut::kMaxRate,
              "the engine renders every rate the settings allow");

const std::vector<CliOption>& OptionTable() {
  // Built on the first call and kept until the program ends, so pointers from FindOption stay
  // valid. Both bounds are inclusive and are checked for Int options alone.
  static const std::vector<CliOption> table = {
      {"-o", OptionKind::Text, "OUT"},
      {"-d", OptionKind::Text, "OUTDIR"},
      {"--rate", OptionKind::Int, "HZ", kOutputRateMin, kOutputRateMax},
      {"--loops", OptionKind::Int, "N", 1, 99},
      {"--no-fade", OptionKind::Flag},
      {"--volume", OptionKind::Int, "V", 0, 16384},
      {"--head-ms", OptionKind::Int, "MS", 0, 600000},
      {"--tail-ms", OptionKind::Int, "MS", 0, 600000},
      {"--max-seconds", OptionKind::Int, "S", 1, 86400},
      {"--format", OptionKind::Text, "wav|mp3|flac|opus"},
      {"--stems", OptionKind::Flag},
      {"--jobs", OptionKind::Int, "N", 1, 64},
      {"--device", OptionKind::Text, "null|stream|pro"},
      {"--device-list", OptionKind::Flag},
      {"--output", OptionKind::Text, "NAME"},
      {"--seconds", OptionKind::Int, "S", 1, 86400},
      {"--mdx-driver", OptionKind::Text, "kagura|mxdrvg"},
      {"--dsp", OptionKind::Text, "enhancer|lv2:URI"},
      {"--json", OptionKind::Flag},
      {"--loudness", OptionKind::Flag},
  };
  return table;
}

const CliOption* FindOption(const std::string& name) {
  const auto& table = OptionTable();
  const auto option =
      std::find_if(table.begin(), table.end(), [&](const CliOption& o) { return name == o.name; });
  return option == table.end() ? nullptr : &*option;
}

bool ApplyMdxDriverOption(const ParsedArgs& parsed) {
  if (!parsed.Has("--mdx-driver")) return true;
  const std::string& name = parsed.Text("--mdx-driver");
  // ParseArgs accepts whatever text follows a Text option, so the name is checked here.
  if (name != "kagura" && name != "mxdrvg") {
    Error(TrArgs("不明なMDXドライバ \"%1\" (kagura または mxdrvg)", {name}));
    return false;
  }
  // For this run only: the command-line tool never writes the settings file.
  sdChooseMdxDriver(name == "mxdrvg" ? TMdxDriverChoice::MXDRVg : TMdxDriverChoice::Kagura);
  return true;
}

bool CheckDspOption(const ParsedArgs& parsed) {
  if (!parsed.Has("--dsp") || IsDspChoice(parsed.Text("--dsp"))) return true;
  Error(TrArgs("不明なDSPプラグイン \"%1\" (enhancer または lv2:URI)", {parsed.Text("--dsp")}));
  return false;
}

// A plug-in that fails to load is reported but not returned as an error, unlike the unknown name
// CheckDspOption refuses.
void ApplyDspOption(const ParsedArgs& parsed) {
  if (!parsed.Has("--dsp")) return;
  std::string why;
  if (!sdCreateDspPlugin(parsed.Text("--dsp"), &why))
    Error(TrArgs("DSPプラグインを動かせません (%1)。曲はプラグインを通さずに処理します", {why}));
}

int64_t ParsedArgs::Int(const std::string& name) const {
  // at() throws when the option was not given, so ask Has first. The conversion result is not
  // tested because CheckInt has already accepted the text.
  const std::string& text = options.at(name);
  int64_t v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

namespace {

// A lone "-" and an empty string count as operands. A file name that begins with a dash has to be
// written with a folder, as in "./-a.mdx".
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

bool CheckInt(const CliOption& option, const std::string& text) {
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be one number: "12x" stops before the end, "" and "+5" do not convert, and
  // an overflowing number sets ec. For --jobs, 64 passes and 65 does not.
  if (ec != std::errc() || end != text.data() + text.size() || v < option.lo || v > option.hi) {
    Error(TrArgs("%1 には %2 から %3 までの整数を指定してください (\"%4\" は使えません)",
                 {option.name, std::to_string(option.lo), std::to_string(option.hi), text}));
    return false;
  }
  return true;
}

}  // namespace

// Options and operands may come in any order. On failure, parsed keeps what was read before the
// bad argument.
bool ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& allowed,
               ParsedArgs& parsed) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!IsOption(arg)) {
      parsed.positional.push_back(arg);
      continue;
    }
    const CliOption* option = FindOption(arg);
    // An option that exists but belongs to another command gets the same message as one that does
    // not exist.
    if (option == nullptr || std::find(allowed.begin(), allowed.end(), arg) == allowed.end()) {
      Error(TrArgs("不明なオプション %1", {arg}));
      return false;
    }
    if (option->kind == OptionKind::Flag) {
      parsed.options[arg] = "";
      continue;
    }
    if (i + 1 >= args.size()) {
      Error(TrArgs("%1 には値が必要です", {arg}));
      return false;
    }
    // The next word is taken as the value whatever it looks like, so "--volume -1" reaches the
    // range check instead of being read as an option.
    const std::string& value = args[++i];
    if (option->kind == OptionKind::Int && !CheckInt(*option, value)) return false;
    // A repeated option keeps its last value.
    parsed.options[arg] = value;
  }
  return true;
}

}  // namespace hibiki::cli
