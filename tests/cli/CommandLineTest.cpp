// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli as a new user meets it: help and version on standard output, the
// usage of every command named in the whole help, the man page and the shell
// completions, nothing on standard output for a song that cannot be shown, a
// file name and a format that disagree, and a playlist played in its order.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "util/Version.h"

namespace {

using namespace cli_test;

const char* const kCommands[] = {"info", "render", "play", "list", "skin-preview"};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The options in a usage text ("-o", "--max-seconds" ...).
std::set<std::string> OptionsIn(const std::string& text) {
  std::set<std::string> options;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const bool starts =
        text[i] == '-' && (i == 0 || std::string(" \n[(|").find(text[i - 1]) != std::string::npos);
    if (!starts) continue;
    size_t end = text[i + 1] == '-' ? i + 2 : i + 1;
    const size_t name = end;
    while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || text[end] == '-')) ++end;
    if (end > name && text[name] != '-') options.insert(text.substr(i, end - i));
    i = end;
  }
  return options;
}

// The text between the first "from" after "\n" + indentation and the next "to".
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) return "";
  const size_t start = at + from.size();
  const size_t end = text.find(to, start);
  return end == std::string::npos ? "" : text.substr(start, end - start);
}

// The usage block of a command's help: the lines up to its summary.
std::string UsageBlock(const std::string& help) {
  std::istringstream lines(help);
  std::string block, line;
  while (std::getline(lines, line) && (line.rfind("usage: ", 0) == 0 || line.rfind("  ", 0) == 0 ||
                                       line.rfind("       ", 0) == 0))
    block += line + "\n";
  return block;
}

TEST_F(CliTest, HelpAndVersionGoToStandardOutput) {
  const struct {
    std::string args, says;
  } cases[] = {
      {"--help", "usage: hibiki-cli [--home DIR]"},
      {"-h", "usage: hibiki-cli [--home DIR]"},
      {"help", "usage: hibiki-cli [--home DIR]"},
      {"help render", "usage: hibiki-cli render FILE..."},
      {"info --help", "usage: hibiki-cli info FILE"},
      {"render a.mdx -o x.wav --help", "usage: hibiki-cli render FILE..."},
      {"play -h", "usage: hibiki-cli play FILE|FOLDER|PLAYLIST"},
      {"list --help", "usage: hibiki-cli list FOLDER|PLAYLIST"},
      {"skin-preview --help", "usage: hibiki-cli skin-preview"},
      {"--version", std::string("hibiki-cli ") + hibiki::ProgramVersion() + "\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunApart(c.args);
    EXPECT_EQ(r.status, 0) << c.args << "\n" << r.output << r.errors;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_EQ(r.errors, "") << c.args;
  }
  EXPECT_EQ(RunApart("--version").output,
            std::string("hibiki-cli ") + hibiki::ProgramVersion() + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "x.wav"));
  // Wrong usage still goes to standard error.
  for (const std::string args :
       {"", "frobnicate", "help frobnicate", "info", "render a.mdx --bogus", "play --dsp"}) {
    const RunResult r = RunApart(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.output, "") << args;
    EXPECT_NE(r.errors.find("usage: hibiki-cli"), std::string::npos) << args << "\n" << r.errors;
  }
}

// Every option a command's usage names is accepted by it, named in the whole
// help under that command, in the man page and in both shell completions.
TEST_F(CliTest, EveryOptionOfEveryCommandIsNamedWhereUsersLook) {
  const std::string help = RunApart("--help").output;
  std::string man = ReadText(HIBIKI_DATA_DIR "/man/hibiki-cli.1");
  for (size_t at = man.find("\\-"); at != std::string::npos; at = man.find("\\-", at))
    man.erase(at, 1);
  const std::string bash = ReadText(HIBIKI_DATA_DIR "/completion/hibiki-cli.bash");
  const std::string zsh = ReadText(HIBIKI_DATA_DIR "/completion/_hibiki-cli");
  for (const char* command : kCommands) {
    const std::string usage = UsageBlock(RunApart(std::string(command) + " --help").output);
    const std::set<std::string> options = OptionsIn(usage);
    ASSERT_FALSE(options.empty()) << command;
    // The whole help's lines of that command: its forms and their continuations.
    std::string section;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("  " + std::string(command) + " ", 0) == 0 ||
          (!section.empty() && line.rfind("      [", 0) == 0))
        section += line + "\n";
      else if (!section.empty())
        break;
    }
    ASSERT_FALSE(section.empty()) << command << "\n" << help;
    const std::string bashOptions =
        " " + Between(bash, " " + std::string(command) + ") options=\"", "\"") + " ";
    std::string zshOptions = Between(zsh, " " + std::string(command) + ") _arguments", ";;");
    // The option groups the commands share.
    for (const std::string group : {"common", "dsp"})
      if (zshOptions.find("$" + group + " ") != std::string::npos)
        zshOptions += Between(zsh, "\n" + group + "=(", ")\n");
    ASSERT_NE(bashOptions, "  ") << command;
    ASSERT_NE(zshOptions, "") << command;
    for (const std::string& option : options) {
      EXPECT_NE(section.find(option), std::string::npos) << command << " " << option;
      EXPECT_NE(man.find(option), std::string::npos) << command << " " << option;
      EXPECT_NE(bashOptions.find(" " + option + " "), std::string::npos)
          << command << " " << option;
      EXPECT_NE(zshOptions.find("'" + option + "["), std::string::npos) << command << " " << option;
      const RunResult r = RunApart(std::string(command) + " " + option);
      EXPECT_EQ(r.errors.find("unknown option"), std::string::npos) << command << " " << option;
    }
  }
}

// A file that cannot be read or loaded gives its reason on standard error and
// nothing on standard output, as text or as JSON.
TEST_F(CliTest, InfoOfWhatCannotBeShownPrintsOnlyTheError) {
  std::ofstream(dir_ / "text.txt") << "just words";
  const struct {
    std::string file, says;
  } cases[] = {
      {(dir_ / "missing.mdx").string(), "no such file"},
      {(dir_ / "text.txt").string(), "not a song"},
      {dir_.string(), "is a folder"},
      // Its driver is not there to load it.
      {Song("song.spc", "not really"), "SNESAPU"},
  };
  // Bytes no MDX driver loads, shown by the installed command with the real one.
  std::string noise;
  for (int i = 0; i < 300; ++i) noise += static_cast<char>(i * 167 + 13);
  std::ofstream(dir_ / "noise.mdx", std::ios::binary) << noise;
  for (const auto& c : cases) {
    for (const std::string form : {"", " --json"}) {
      const RunResult r = RunApart("info '" + c.file + "'" + form);
      EXPECT_EQ(r.status, 1) << c.file << form;
      EXPECT_EQ(r.output, "") << c.file << form;
      EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.file << form << "\n" << r.errors;
    }
  }
  for (const std::string form : {"", " --json"}) {
    const RunResult r =
        RunApart("info '" + (dir_ / "noise.mdx").string() + "'" + form, HIBIKI_INSTALLED_CLI);
    EXPECT_EQ(r.status, 1) << form;
    EXPECT_EQ(r.output, "") << form;
    EXPECT_NE(r.errors.find("could not be loaded"), std::string::npos) << form << "\n" << r.errors;
  }
}

// --format and a known extension must agree; an extension no writer knows gives way.
TEST_F(CliTest, RenderRefusesAFormatItsFileNameContradicts) {
  const std::string song = Song("a.mdx", kLoopingSong);
  const RunResult wrong =
      RunApart("render '" + song + "' -o '" + (dir_ / "x.wav").string() + "' --format mp3");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(
      wrong.errors.find("\"" + (dir_ / "x.wav").string() + "\" names wav but --format names mp3"),
      std::string::npos)
      << wrong.errors;
  EXPECT_FALSE(fs::exists(dir_ / "x.wav"));
  const RunResult unknown = RunApart("render '" + song + "' -o '" + (dir_ / "x.pcm").string() +
                                     "' --format wav --max-seconds 1");
  EXPECT_EQ(unknown.status, 0) << unknown.errors;
  EXPECT_TRUE(ReadWav(dir_ / "x.pcm").valid);
}

TEST_F(CliTest, PlaysAPlaylistInItsOrder) {
  fs::create_directories(dir_ / "songs");
  for (const char* name : {"songs/1.mdx", "songs/2.mdx"})
    Song(name, "loop=0 end=18750 fade=6250 signal=0 value=0 channels=1");
  std::ofstream(dir_ / "best.m3u8") << "#EXTM3U\nsongs/2.mdx\nsongs/gone.mdx\n"
                                    << (dir_ / "songs" / "1.mdx").string() << "\n";
  const RunResult r = RunApart("play '" + (dir_ / "best.m3u8").string() + "' --device null");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const auto second = r.output.find("2.mdx");
  const auto first = r.output.find("1.mdx");
  ASSERT_NE(second, std::string::npos) << r.output;
  ASSERT_NE(first, std::string::npos) << r.output;
  EXPECT_LT(second, first);
  EXPECT_NE(r.errors.find("skipped missing: songs/gone.mdx"), std::string::npos) << r.errors;
  const RunResult none = RunApart("play '" + (dir_ / "none.m3u8").string() + "' --device null");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.errors.find("no such playlist"), std::string::npos) << none.errors;
}

}  // namespace
