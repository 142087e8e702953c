// hibiki-cli render FILE... (-o OUT.wav | -d OUTDIR) [options]

#include <cstdio>
#include <filesystem>

#include "CliOptions.h"
#include "CliSession.h"
#include "Commands.h"
#include "SongRender.h"
#include "engine/PCMOut.h"
#include "util/Settings.h"

namespace hibiki::cli {
namespace {

constexpr const char* kUsage =
    "usage: hibiki-cli render FILE... (-o OUT.wav | -d OUTDIR) [--rate HZ] [--loops N] "
    "[--no-fade] [--volume V] [--head-ms MS] [--tail-ms MS] [--max-seconds S] "
    "[--format wav|mp3]";

}  // namespace

int RenderCommand(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string outFile;
  std::string outDir;
  RenderOptions options;
  ArgReader reader(args);
  while (!reader.Done()) {
    if (!reader.IsOption()) {
      files.push_back(reader.Next());
      continue;
    }
    const std::string option = reader.Next();
    int64_t v = 0;
    std::string text;
    bool ok = true;
    if (option == "-o") {
      ok = reader.Value(option, outFile);
    } else if (option == "-d") {
      ok = reader.Value(option, outDir);
    } else if (option == "--rate") {
      ok = reader.IntValue(option, 2400, TPCMOut::kMaxRate, v);
      options.rate = static_cast<int32_t>(v);
    } else if (option == "--loops") {
      ok = reader.IntValue(option, 1, 99, v);
      options.loops = static_cast<int32_t>(v);
    } else if (option == "--no-fade") {
      options.fade = false;
    } else if (option == "--volume") {
      ok = reader.IntValue(option, 0, 16384, v);
      options.volume = static_cast<int32_t>(v);
    } else if (option == "--head-ms") {
      ok = reader.IntValue(option, 0, 600000, v);
      options.headMs = static_cast<int32_t>(v);
    } else if (option == "--tail-ms") {
      ok = reader.IntValue(option, 0, 600000, v);
      options.tailMs = static_cast<int32_t>(v);
    } else if (option == "--max-seconds") {
      ok = reader.IntValue(option, 1, 86400, v);
      options.maxSeconds = static_cast<double>(v);
    } else if (option == "--format") {
      ok = reader.Value(option, text);
      if (ok && text == "mp3") {
        Error("MP3 output is not available yet; use --format wav");
        return kExitUsage;
      }
      if (ok && text != "wav") {
        Error("unknown format \"" + text + "\" (wav or mp3)");
        return kExitUsage;
      }
    } else {
      Error("unknown option " + option);
      ok = false;
    }
    if (!ok) {
      Error(kUsage);
      return kExitUsage;
    }
  }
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
  MainINI.SystemConfig.UseDSound = kDeviceNull;  // rendering needs no audio device
  for (const auto& file : files) {
    const std::string out =
        !outFile.empty() ? outFile
                         : (std::filesystem::path(outDir) /
                            std::filesystem::path(file).filename().replace_extension(".wav"))
                               .string();
    std::string reason;
    if (!RenderSong(session, file, out, options, reason)) {
      Error(reason);
      return kExitSongFailed;
    }
    std::printf("%s -> %s\n", file.c_str(), out.c_str());
  }
  return kExitOk;
}

}  // namespace hibiki::cli
