// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli: the player's core without a window.

#include <cstdio>
#include <string>
#include <vector>

#include "CliOptions.h"
#include "Commands.h"
#include "util/ProgramFolders.h"
#include "util/Texts.h"
#include "util/Version.h"

namespace {

void Usage() {
  std::fprintf(
      stderr,
      "%s %s command-line tool\n"
      "usage: hibiki-cli [--home DIR] [--service URL] COMMAND ...\n"
      "  info FILE [--json]             driver, title, length and driver report of a song\n"
      "  render FILE... (-o OUT.wav | -d OUTDIR) [--rate HZ] [--loops N] [--no-fade]\n"
      "         [--volume V] [--head-ms MS] [--tail-ms MS] [--max-seconds S]\n"
      "         [--format wav|mp3|flac|opus] [--stems] [--jobs N]\n"
      "                                 render songs to WAV, MP3, FLAC or Opus files\n"
      "  play FILE|FOLDER [--device null|stream|pro] [--output NAME] [--rate HZ]\n"
      "         [--seconds S] [--loops N]\n"
      "                                 play songs with a one-line status\n"
      "  play --device-list             the outputs --output may name, the default first\n"
      "  list FOLDER|PLAYLIST [--json]  songs of a folder or an M3U/M3U8 playlist with titles\n"
      "  FILE and FOLDER may be inside a ZIP, 7z, RAR/RSN or LZH archive (SET.zip/disk1/a.mdx)\n"
      "  --json prints one JSON record per song (docs/schema/song-info.schema.json)\n"
      "  FILE and FOLDER may be online paths (#:\\FOLDER\\SONG.mdx) or snlk:/// links of\n"
      "  the online catalog named by --service URL (or SoundlakeServiceURL)\n"
      "  skin-preview [SKIN.ski] -o OUT.png\n"
      "                                 the main window of a skin as a picture\n"
      "  info, render and play take --mdx-driver kagura|mxdrvg: the MDX driver for that run\n"
      "  render and play take --dsp enhancer|lv2:URI: the songs through that DSP plug-in\n",
      hibiki::kProgramName, hibiki::ProgramVersion());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hibiki::cli;
  hibiki::FollowLocaleLanguage();
  std::vector<std::string> args(argv, argv + argc);
  if (!hibiki::ApplyHomeOption(args)) {
    Error("--home needs a folder");
    return kExitUsage;
  }
  if (!ApplyServiceOption(args)) {
    Error("--service needs the address of an online catalog");
    return kExitUsage;
  }
  if (args.size() < 2) {
    Usage();
    return kExitUsage;
  }
  const std::string command = args[1];
  const std::vector<std::string> rest(args.begin() + 2, args.end());
  if (command == "info") return InfoCommand(rest);
  if (command == "render") return RenderCommand(rest);
  if (command == "play") return PlayCommand(rest);
  if (command == "list") return ListCommand(rest);
  if (command == "skin-preview") return SkinPreviewCommand(rest);
  if (command == "--help" || command == "-h" || command == "help") {
    Usage();
    return kExitOk;
  }
  Error("unknown command \"" + command + "\"");
  Usage();
  return kExitUsage;
}
