// hibiki-cli render FILE... (-o OUT.wav | -d OUTDIR) [options]

#include <cstdio>
#include <filesystem>

#include "CliOptions.h"
#include "CliSession.h"
#include "Commands.h"
#include "convert/SongRender.h"
#include "engine/output/PCMOut.h"
#include "util/Settings.h"

namespace hibiki::cli {
namespace {

constexpr const char* kUsage =
    "usage: hibiki-cli render FILE... (-o OUT.wav | -d OUTDIR) [--rate HZ] [--loops N] "
    "[--no-fade] [--volume V] [--head-ms MS] [--tail-ms MS] [--max-seconds S] "
    "[--format wav|mp3] [--mdx-driver kagura|mxdrvg]";

}  // namespace

int RenderCommand(const std::vector<std::string>& args) {
  ParsedArgs a;
  if (!ParseArgs(args,
                 {"-o", "-d", "--rate", "--loops", "--no-fade", "--volume", "--head-ms",
                  "--tail-ms", "--max-seconds", "--format", "--mdx-driver"},
                 a)) {
    Error(kUsage);
    return kExitUsage;
  }
  TRenderOptions options;
  if (a.Has("--rate")) options.rate = static_cast<int32_t>(a.Int("--rate"));
  if (a.Has("--loops")) options.loops = static_cast<int32_t>(a.Int("--loops"));
  if (a.Has("--no-fade")) options.fade = false;
  if (a.Has("--volume")) options.volume = static_cast<int32_t>(a.Int("--volume"));
  if (a.Has("--head-ms")) options.headMs = static_cast<int32_t>(a.Int("--head-ms"));
  if (a.Has("--tail-ms")) options.tailMs = static_cast<int32_t>(a.Int("--tail-ms"));
  if (a.Has("--max-seconds")) options.maxSeconds = static_cast<double>(a.Int("--max-seconds"));
  if (a.Has("--format")) {
    const std::string& format = a.Text("--format");
    if (format == "mp3") {
      Error("MP3 output is not available yet; use --format wav");
      return kExitUsage;
    }
    if (format != "wav") {
      Error("unknown format \"" + format + "\" (wav or mp3)");
      return kExitUsage;
    }
  }
  const std::vector<std::string>& files = a.positional;
  const std::string outFile = a.Has("-o") ? a.Text("-o") : std::string();
  const std::string outDir = a.Has("-d") ? a.Text("-d") : std::string();
  if (files.empty() || outFile.empty() == outDir.empty() || (!outFile.empty() && files.size() != 1)) {
    Error(files.size() > 1 && !outFile.empty() ? "-o takes one song; use -d for several" : kUsage);
    return kExitUsage;
  }
  std::error_code ec;
  if (!outDir.empty() && !std::filesystem::is_directory(outDir, ec)) {
    Error("no such folder: " + outDir);
    return kExitUsage;
  }

  CliSession session;
  if (!ApplyMdxDriverOption(a)) return kExitUsage;
  MainINI.SystemConfig.UseDSound = kDeviceNull;  // rendering needs no audio device
  bool anySilent = false;
  for (const auto& file : files) {
    const std::string out =
        !outFile.empty() ? outFile
                         : (std::filesystem::path(outDir) /
                            std::filesystem::path(file).filename().replace_extension(".wav"))
                               .string();
    std::string reason;
    const auto start = [&](std::string& why) { return session.Control().PlayFile(file, why); };
    switch (RenderSongToWav(start, session.Window(), out, options, reason)) {
      case TRenderResult::Written:
        PrintLine(file + " -> " + out);
        break;
      case TRenderResult::Silent:
        // The rest of the songs are still rendered.
        Error(file + ": " + reason);
        anySilent = true;
        break;
      case TRenderResult::Failed:
        Error(reason);
        return kExitSongFailed;
    }
  }
  return anySilent ? kExitSilent : kExitOk;
}

}  // namespace hibiki::cli
