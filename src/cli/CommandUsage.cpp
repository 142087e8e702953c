// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandUsage.h"

#include <algorithm>
#include <cstdio>

#include "CliOptions.h"
#include "Commands.h"
#include "util/Version.h"

namespace hibiki::cli {
namespace {

// Keeps one table entry per command and builds the usage lines, the help texts and the list of
// accepted options from it. CommandOptions gives the names that ParseArgs is to accept, while
// UsageText wraps the same names for display; CommandHelpText adds the summary and notes, and
// ProgramHelpText goes through the whole table. The value names in brackets come from the option
// table in CliOptions, so help and parser draw on the same entries.
constexpr size_t kLineWidth = 79;

// The order here is the order in the program's help. An option named here also needs a row in
// OptionTable, or ParseArgs refuses it and the help shows it without a value name. Notes are
// printed as they stand, so their line breaks and columns are set by hand. The table is built
// during static initialization, so initializers in other source files must not depend on it.
const std::vector<TCommandUsage> kCommands = {
    {"info",
     InfoCommand,
     {{"FILE", {"--json", "--loudness", "--mdx-driver"}}},
     {},
     "driver, title, composer, length and driver report of a song",
     {"  --json        one JSON record (docs/schema/song-info.schema.json); nothing on",
      "                standard output when the song cannot be read or loaded",
      "  --loudness    the song rendered as render renders it, measured (EBU R128)",
      "  --mdx-driver  the MDX driver for this run"}},
    {"render",
     RenderCommand,
     {{"FILE... (-o OUT | -d OUTDIR)",
       {"--format", "--rate", "--loops", "--no-fade", "--volume", "--head-ms", "--tail-ms",
        "--max-seconds", "--stems", "--jobs", "--mdx-driver", "--dsp"}}},
     {"-o", "-d"},
     "render songs to WAV, MP3, FLAC or Opus files",
     {"  -o OUT         one song to that file; its extension chooses the format",
      "                 (.wav, .mp3, .flac, .opus or .ogg) unless --format does",
      "  -d OUTDIR      every song to a file of its name in that folder",
      "  --format       the file format; with -o it must agree with a known extension",
      "  --rate         the output rate (44100, 48000 for Opus)",
      "  --loops        the loop count; --no-fade ends without a fade-out",
      "  --volume       the total volume, 1024 = unity",
      "  --head-ms, --tail-ms  silence before and after the song",
      "  --max-seconds  the longest render",
      "  --stems        one file per sounding channel beside the mix",
      "  --jobs         songs rendered at once, each in a process of its own",
      "  --mdx-driver   the MDX driver for this run",
      "  --dsp          the songs through our Enhancer or an LV2 effect",
      "  exit status 0 when every song was written, 1 when a song failed, 2 on wrong",
      "  usage, 3 when a song stayed silent"}},
    {"play",
     PlayCommand,
     {{"FILE|FOLDER|PLAYLIST",
       {"--device", "--output", "--rate", "--seconds", "--loops", "--mdx-driver", "--dsp"}},
      {"--device-list", {}}},
     {"--device-list"},
     "play songs with a one-line status",
     {"  a FOLDER plays its songs in name order, a PLAYLIST (M3U/M3U8) its songs in",
      "  its order, leaving out the entries that cannot be played",
      "  --device       the silent device, the streaming device (PortAudio) or the",
      "                 professional device (JACK)",
      "  --output       an output of the streaming device, as --device-list names it",
      "  --device-list  the outputs --output may name, the default first",
      "  --rate         the output rate; --seconds S plays each song at most S seconds",
      "  --loops        the loop count", "  --mdx-driver   the MDX driver for this run",
      "  --dsp          the songs through our Enhancer or an LV2 effect",
      "  exit status 4 when the device asked for could not be used"}},
    {"list",
     ListCommand,
     {{"FOLDER|PLAYLIST", {"--json"}}},
     {},
     "songs of a folder or an M3U/M3U8 playlist with titles",
     {"  --json  one JSON record per song (docs/schema/song-info.schema.json)"}},
    {"skin-preview",
     SkinPreviewCommand,
     {{"[SKIN.ski] -o OUT.png", {}}},
     {"-o"},
     "the main window of a skin (the default skin when none is named) as a picture",
     {}},
};

// "--rate" becomes "[--rate HZ]"; a flag has an empty value name, so "--json" becomes "[--json]".
std::string Bracketed(const char* name) {
  const CliOption* option = FindOption(name);
  const std::string value = option != nullptr ? option->value : "";
  return "[" + std::string(name) + (value.empty() ? "" : " " + value) + "]";
}

// "lead operands [a] [b] ..." wrapped before kLineWidth, the lines after the
// first indented to indent.
std::string Wrapped(const std::string& lead, const TSynopsis& form, size_t indent) {
  // The lead and the operands are joined without a width check; lines break only between options.
  std::string text = lead + form.operands;
  size_t lineStart = 0;
  for (const char* option : form.options) {
    const std::string word = Bracketed(option);
    // The 1 is the space before the word, and a line of exactly 79 characters still fits. For
    // info, the lead takes 23 characters and "FILE" brings it to 27; the three options then take
    // it to 36, 49 and 78, so the usage stays on one line.
    if (text.size() - lineStart + 1 + word.size() > kLineWidth) {
      text += "\n";
      // Taken after the line break, so the length counted for the new line includes its indent but
      // not the break.
      lineStart = text.size();
      text += std::string(indent, ' ') + word;
    } else {
      text += " " + word;
    }
  }
  return text;
}

}  // namespace

const std::vector<TCommandUsage>& CommandUsages() { return kCommands; }

const TCommandUsage* FindCommandUsage(const std::string& name) {
  const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                  [&](const TCommandUsage& c) { return name == c.name; });
  // The table is constant, so the pointer stays valid for the rest of the run.
  return found == kCommands.end() ? nullptr : &*found;
}

// The lookup result is dereferenced without a test, which suits names fixed in the source, such as
// InfoCommand's "info". A name that may be absent needs FindCommandUsage, whose nullptr can be
// tested.
const TCommandUsage& UsageOf(const char* name) { return *FindCommandUsage(name); }

// Goes to standard error so that a script reading standard output does not take it for a result.
// UsageText already ends with a line break, and fputs adds none.
void PrintUsageError(const TCommandUsage& command) {
  std::fputs(UsageText(command).c_str(), stderr);
}

// The forms are merged into one list, so parsing does not tell them apart: for play,
// "--device-list" together with "--rate" passes ParseArgs.
std::vector<std::string> CommandOptions(const TCommandUsage& command) {
  std::vector<std::string> options(command.operandOptions.begin(), command.operandOptions.end());
  for (const TSynopsis& form : command.forms)
    options.insert(options.end(), form.options.begin(), form.options.end());
  return options;
}

std::string UsageText(const TCommandUsage& command) {
  std::string text;
  for (const TSynopsis& form : command.forms) {
    // The seven spaces are as wide as "usage: ", which lines up the second form of a command under
    // the first. An empty text marks the first form.
    const std::string lead =
        std::string(text.empty() ? "usage: " : "       ") + "hibiki-cli " + command.name + " ";
    // Indenting by the lead's own length puts wrapped options under the operands, at column 23 for
    // info when counted from 0.
    text += Wrapped(lead, form, lead.size()) + "\n";
  }
  return text;
}

std::string CommandHelpText(const TCommandUsage& command) {
  std::string text = UsageText(command) + command.summary + "\n";
  for (const char* line : command.notes) text += std::string(line) + "\n";
  return text;
}

std::string ProgramHelpText() {
  std::string text = VersionText() + ", the " + kProgramName +
                     " player's core without a window\n"
                     "usage: hibiki-cli [--home DIR] [--service URL] COMMAND ...\n"
                     "       hibiki-cli COMMAND --help\n"
                     "       hibiki-cli --help | --version\n"
                     "commands:\n";
  for (const TCommandUsage& command : kCommands) {
    // Wrapped lines are indented by 6, like the summary below them. A command with two forms, such
    // as play, gets two synopses and one summary.
    for (const TSynopsis& form : command.forms)
      text += Wrapped("  " + std::string(command.name) + " ", form, 6) + "\n";
    text += "      " + std::string(command.summary) + "\n";
  }
  text +=
      "options:\n"
      "  --home DIR     one folder for the settings, caches and logs (as HIBIKI_HOME)\n"
      "  --service URL  the online catalog (else the setting SoundlakeServiceURL)\n"
      "FILE and FOLDER may be inside a ZIP, 7z, RAR/RSN or LZH archive (SET.zip/disk1/a.mdx)\n"
      "or online paths (#:\\FOLDER\\SONG.mdx) and snlk:/// links of the online catalog.\n";
  return text;
}

std::string VersionText() { return std::string("hibiki-cli ") + ProgramVersion(); }

// Looks at the words without parsing them, so "-h" counts even where an option's value would
// stand. Neither word is in OptionTable, so this has to be asked before ParseArgs, which would
// report an unknown option.
bool AsksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace hibiki::cli
