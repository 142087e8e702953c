// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-cli render FILE... (-o OUT | -d OUTDIR) [options]

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "CliOptions.h"
#include "CliSession.h"
#include "CommandUsage.h"
#include "Commands.h"
#include "Interrupt.h"
#include "convert/BatchNames.h"
#include "convert/EntryTags.h"
#include "convert/Mp3Encoder.h"
#include "convert/OutputFile.h"
#include "convert/SongConvert.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "files/Archive.h"
#include "play/SongGains.h"
#include "records/Visual.h"
#include "util/Settings.h"
#include "util/TerminalText.h"
#include "util/Texts.h"

namespace hibiki::cli {
namespace {

namespace fs = std::filesystem;

// Renders songs to audio files, either one after another in this process or each in a forked
// process of its own. The command function checks all names, formats and paths first and fills
// this batch, in which songs[i] is written to outputs[i]. Both ways of running then call the same
// per-song function, which gives its exit status back to be merged into one for the batch. An
// interrupt raises a shared flag that the renderer, the encoder and the loops here look at; the
// process then ends by that signal.
struct TBatch {
  std::vector<std::string> songs;
  std::vector<std::string> outputs;
  TMPPSetting settings;
  TRenderOptions options;
  bool progress = false;  // a progress line on the terminal
};

// Minutes are not wrapped into hours: 72000 ms gives 1:12 and 3600000 ms gives 60:00.
std::string Clock(uint32_t ms) {
  char text[16];
  std::snprintf(text, sizeof text, "%u:%02u", ms / 60000, ms / 1000 % 60);
  return text;
}

// "[3/20] name  1:12 / 2:40", written over itself.
class TProgressLine {
 public:
  TProgressLine(size_t index, size_t count, const std::string& song, int32_t loops)
      : loops_(loops),
        prefix_("[" + std::to_string(index + 1) + "/" + std::to_string(count) + "] " +
                TerminalSafe(fs::path(song).filename().string()) + "  ") {}
  void Show(const std::string& label) {
    TVisual visual;
    sdGetSongInfo(visual);
    const uint32_t ms = visual.PlayTime;
    std::string line = prefix_ + label + Clock(ms);
    // Without a position and a length there is nothing to estimate from (and no divisor), so only
    // the elapsed time is shown.
    if (visual.Position > 0 && visual.Length > 0) {
      // The driver's length is one pass through the song; the render plays it
      // loops times.
      const uint64_t pass = static_cast<uint64_t>(ms) * visual.Length / visual.Position;
      // The time so far is scaled up to a full pass: 72000 ms at position 90 of 100 makes a pass
      // of 80000 ms, and two loops give 2:40. The maximum keeps the total from falling below the
      // elapsed time.
      line += " / " + Clock(static_cast<uint32_t>(std::max<uint64_t>(pass * loops_, ms)));
    }
    Print(line);
  }
  void Clear() { Print(""); }

 private:
  void Print(const std::string& line) {
    // Spaces cover what a longer line left behind: 26 bytes after 30 need 4. An empty line erases
    // the whole text, and its extra carriage return puts the cursor back at the start for the next
    // message.
    const size_t pad = shown_ > line.size() ? shown_ - line.size() : 0;
    std::printf("\r%s%s%s", line.c_str(), std::string(pad, ' ').c_str(), line.empty() ? "\r" : "");
    std::fflush(stdout);
    shown_ = line.size();
  }
  int32_t loops_;
  std::string prefix_;
  size_t shown_ = 0;
};

// Renders song i of the batch; the exit status of that song.
int RenderSong(CliSession& session, Tmp3enc& mp3, const TBatch& batch, size_t i) {
  const std::string& song = batch.songs[i];
  const std::string& out = batch.outputs[i];
  TgFileInfo info;
  std::error_code ec;
  // Made absolute and normalised so that a relative path into an archive is recognised too; when
  // that fails, the song counts as a plain file.
  const std::string absolute = fs::absolute(song, ec).lexically_normal().string();
  const bool archived = !ec && IsArchiveMemberPath(absolute);
  info.SetFile(archived ? absolute : song);
  std::string title;
  // Titles are read only for a known format, and only from an archive member or a regular file.
  // Otherwise the title stays empty and the tags are built from that.
  if (info.GetDriverMode() != dmUnknown && (archived || fs::is_regular_file(song))) {
    session.Session().Archives().ReadTitles(info);
    title = info.DisplayTitle();
  }
  TConvertJob job;
  job.Target = out;
  job.Settings = batch.settings;
  job.Options = batch.options;
  job.Tag =
      NewEntryTag(title, batch.settings.MP3ID3Year, batch.settings.MP3ID3Genre, mp3.VersionText());
  job.Tags = TextTags(title, job.Tag, 0);

  Twaveenc renderer;
  // Installing again only sets the same handlers; the call is used here for the flag it returns.
  // The renderer and the encoder both need it, since either may be at work when the signal
  // arrives.
  renderer.SetExternalAbort(&InstallInterruptHandlers());
  mp3.SetExternalAbort(&InstallInterruptHandlers());
  std::optional<TProgressLine> line;
  if (batch.progress) {
    line.emplace(i, batch.songs.size(), song, batch.options.loops);
    renderer.SetProgress([&](int32_t, int32_t) { line->Show(""); });
  }
  TSongConverter converter(renderer, mp3);
  // The song is not started here: the converter gets this as a callback, along with the job.
  const auto start = [&](std::string& why) { return session.Control().PlayFile(song, why); };
  // The output engine is held off from the song's start on, as the window's
  // conversion run holds it: nothing plays the song but the converter.
  TPlayerWindowFlags& window = session.Window();
  // The former value is kept and put back after the conversion, so a flag that was already set
  // stays set.
  const bool held = window.modalDialogOpen;
  window.modalDialogOpen = true;
  const TConvertOutcome outcome = converter.Convert(job, start, window);
  window.modalDialogOpen = held;
  if (line) line->Clear();
  switch (outcome.Result) {
    case TRenderResult::Written:
      // The gain of the whole song at unity volume, for normalised playback.
      session.Session().SongGains().StoreRendered(
          song, title, outcome.Loudness, batch.options.volume, batch.options.maxSeconds <= 0);
      for (const auto& file : outcome.Files) PrintLine(song + " -> " + file);
      if (outcome.Loudness) {
        PrintLine(out + ": " + LoudnessSummary(*outcome.Loudness) + ", ReplayGain " +
                  ReplayGainText(GainOf(*outcome.Loudness).GainDb));
      }
      if (outcome.TagWarning) Error(TrArgs("%1: タグを付けられませんでした", {out}));
      std::fflush(stdout);
      return kExitOk;
    case TRenderResult::Silent:
      // The rest of the songs are still rendered.
      Error(song + ": " + Tr(outcome.Reason));
      return kExitSilent;
    // DieOfInterrupt does not return, so this case cannot run on into the next.
    case TRenderResult::Aborted: DieOfInterrupt();
    case TRenderResult::Failed: break;
  }
  // A failure reported while the flag is raised is treated as the interrupt, so the process ends
  // by the signal instead of printing an error.
  if (Interrupted()) DieOfInterrupt();
  Error(outcome.Reason);
  return kExitSongFailed;
}

// One session and one encoder serve all songs. The first failed song ends the batch, while a
// silent one is only remembered and decides the status if nothing fails.
int RenderInProcess(const TBatch& batch, const ParsedArgs& a) {
  CliSession session;
  session.OpenCatalog();
  if (!ApplyMdxDriverOption(a)) return kExitUsage;
  ApplyDspOption(a);
  MainINI.SystemConfig.UseDSound = kDeviceNull;  // rendering needs no audio device
  Tmp3enc mp3;
  bool anySilent = false;
  for (size_t i = 0; i < batch.songs.size(); ++i) {
    // Catches a signal that arrived between two songs, before the next one is started.
    if (Interrupted()) DieOfInterrupt();
    const int status = RenderSong(session, mp3, batch, i);
    if (status == kExitSongFailed) return status;
    anySilent = anySilent || status == kExitSilent;
  }
  return anySilent ? kExitSilent : kExitOk;
}

// Each song in a process of its own, at most jobs at a time; the first failure
// starts no more songs.
int RenderInProcesses(const TBatch& batch, const ParsedArgs& a, size_t jobs) {
  std::map<pid_t, size_t> running;
  size_t next = 0;
  bool failed = false;
  bool anySilent = false;
  // Text still in the buffer would be copied by fork and printed once more by each child.
  std::fflush(stdout);
  // After a failure no song is started, but the loop stays until the children already running have
  // been collected.
  while ((next < batch.songs.size() && !failed) || !running.empty()) {
    while (running.size() < jobs && next < batch.songs.size() && !failed && !Interrupted()) {
      const pid_t pid = fork();
      if (pid == 0) {
        // The child builds its session, settings and encoder after the fork, so none of them is
        // shared with the parent or another child.
        CliSession session;
        session.OpenCatalog();
        if (!ApplyMdxDriverOption(a)) std::_Exit(kExitUsage);
        ApplyDspOption(a);
        MainINI.SystemConfig.UseDSound = kDeviceNull;
        Tmp3enc mp3;
        const int status = RenderSong(session, mp3, batch, next);
        // _Exit does not flush the stdio buffers, so the child's messages would be lost without
        // this.
        std::fflush(nullptr);
        std::_Exit(status);
      }
      if (pid < 0) {
        Error(Tr("書き出しのプロセスを起動できません"));
        failed = true;
        break;
      }
      // The child keeps the old value of next in its own copy of the memory; only the parent
      // counts on.
      running[pid] = next++;
    }
    // Nothing could be started, because of an interrupt or a failed fork, so there is no child to
    // wait for.
    if (running.empty()) break;
    int raw = 0;
    const pid_t done = waitpid(-1, &raw, 0);
    // A signal breaks the wait, as the handlers are installed without SA_RESTART. Any other reason
    // than an interrupt leads back to the loop.
    if (done < 0) {
      if (Interrupted()) {
        // A signal sent to the parent alone does not reach the children, so it is passed on. They
        // inherited the handler, which lets them stop their render in order.
        for (const auto& [pid, index] : running) kill(pid, SIGTERM);
        // All children are collected before the parent ends. A further signal (EINTR) only repeats
        // the wait; any other error means that none are left to wait for.
        while (!running.empty()) {
          const pid_t gone = waitpid(-1, nullptr, 0);
          if (gone > 0)
            running.erase(gone);
          else if (errno != EINTR)
            break;
        }
        DieOfInterrupt();
      }
      continue;
    }
    running.erase(done);
    // A child killed by a signal has no exit status and counts as a failed song.
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : kExitSongFailed;
    if (status == kExitSilent)
      anySilent = true;
    else if (status != kExitOk)
      failed = true;
  }
  // The interrupt comes before the results, then a failure, then silence: one failed and one
  // silent song give kExitSongFailed.
  if (Interrupted()) DieOfInterrupt();
  if (failed) return kExitSongFailed;
  return anySilent ? kExitSilent : kExitOk;
}

}  // namespace

int RenderCommand(const std::vector<std::string>& args) {
  ParsedArgs a;
  const TCommandUsage& usage = UsageOf("render");
  if (!ParseArgs(args, CommandOptions(usage), a) || !CheckDspOption(a)) {
    PrintUsageError(usage);
    return kExitUsage;
  }
  TBatch batch;
  // Online paths and links become the core's virtual paths; their output files
  // are named after the song's own name.
  std::vector<std::string> nameSources;
  for (const std::string& song : a.positional) {
    batch.songs.push_back(SongPathArgument(song));
    const size_t cut = song.find_last_of("\\/");
    // An online argument is cut to the part after its last slash or backslash, so "a/b/song.mdx"
    // gives "song.mdx". A local path is kept whole.
    nameSources.push_back(IsOnlineArgument(song) && cut != std::string::npos ? song.substr(cut + 1)
                                                                             : song);
  }
  const std::string outFile = a.Has("-o") ? a.Text("-o") : std::string();
  const std::string outDir = a.Has("-d") ? a.Text("-d") : std::string();
  // Exactly one of -o and -d must be given, and an empty text counts as not given. -o takes a
  // single song.
  if (batch.songs.empty() || outFile.empty() == outDir.empty() ||
      (!outFile.empty() && batch.songs.size() != 1)) {
    if (batch.songs.size() > 1 && !outFile.empty())
      Error(Tr("-o には1曲だけ指定できます。複数の曲には -d を使ってください"));
    else
      PrintUsageError(usage);
    return kExitUsage;
  }

  const std::string formatName = a.Has("--format") ? a.Text("--format") : std::string();
  const TFormatChoice choice = ChooseFormat(formatName, outFile);
  switch (choice.Problem) {
    case TFormatProblem::None: break;
    case TFormatProblem::UnknownName:
      Error(TrArgs("不明な形式 \"%1\" (wav, mp3, flac または opus)", {formatName}));
      return kExitUsage;
    case TFormatProblem::UnknownExtension:
      Error(
          TrArgs("\"%1\" の拡張子から形式がわかりません (.wav, .mp3, .flac, .opus または "
                 ".ogg)。--format で指定してください",
                 {outFile}));
      return kExitUsage;
    case TFormatProblem::ExtensionDisagrees:
      Error(TrArgs(
          "\"%1\" の拡張子は %2 ですが --format は %3 "
          "です。どちらかに合わせるか、片方を省いてください",
          {outFile, FormatName(*choice.OfExtension), FormatName(*FormatFromName(formatName))}));
      return kExitUsage;
  }
  const std::optional<TAudioFormat> format = choice.Format;
  TRenderOptions& options = batch.options;
  // The default rate depends on the format, so the format has to be settled first. The check below
  // covers the default and --rate alike.
  options.rate = *format == TAudioFormat::Opus ? 48000 : 44100;
  if (a.Has("--rate")) options.rate = static_cast<int32_t>(a.Int("--rate"));
  if (!FormatTakesRate(*format, options.rate)) {
    Error(std::string(FormatName(*format)) + " cannot be written at " +
          std::to_string(options.rate) +
          (*format == TAudioFormat::Opus ? " Hz (8000, 12000, 16000, 24000 or 48000)"
                                         : " Hz (up to 48000)"));
    return kExitUsage;
  }
  if (a.Has("--loops")) options.loops = static_cast<int32_t>(a.Int("--loops"));
  if (a.Has("--no-fade")) options.fade = false;
  if (a.Has("--volume")) options.volume = static_cast<int32_t>(a.Int("--volume"));
  if (a.Has("--head-ms")) options.headMs = static_cast<int32_t>(a.Int("--head-ms"));
  if (a.Has("--tail-ms")) options.tailMs = static_cast<int32_t>(a.Int("--tail-ms"));
  options.useDsp = a.Has("--dsp");  // fed only when the plug-in could be loaded
  if (a.Has("--max-seconds")) options.maxSeconds = static_cast<double>(a.Int("--max-seconds"));
  // Settings and options both travel in each song's job, so the rate is entered in both and has to
  // agree.
  batch.settings.FileFormat = static_cast<int32_t>(*format);
  batch.settings.PCMRate = options.rate;
  batch.settings.Stems = a.Has("--stems");

  std::error_code ec;
  if (!outDir.empty() && !fs::is_directory(outDir, ec)) {
    Error(TrArgs("フォルダがありません: %1", {outDir}));
    return kExitUsage;
  }
  if (!outFile.empty()) {
    batch.outputs.push_back(outFile);
  } else {
    // One name per song in the order of the songs, since outputs are found by the song's index.
    for (const auto& name : BatchOutputNames(nameSources, FormatExtension(*format)))
      batch.outputs.push_back((fs::path(outDir) / name).string());
  }
  // All targets are checked before the first render, so one refused path stops the batch with
  // nothing written.
  for (const auto& out : batch.outputs) {
    const std::string problem = OutputPathProblem(out, batch.songs);
    if (!problem.empty()) {
      Error(TrArgs("そこには書き込みません: %1", {problem}));
      return kExitUsage;
    }
  }

  // Must come before any fork, so that the children start with the handlers in place.
  InstallInterruptHandlers();
  batch.progress = isatty(STDOUT_FILENO) != 0;
  const size_t jobs = a.Has("--jobs") ? static_cast<size_t>(a.Int("--jobs")) : 1;
  // A single song stays in this process even with --jobs 4, and so keeps its progress line.
  if (jobs > 1 && batch.songs.size() > 1) {
    batch.progress = false;  // lines of several processes would overwrite each other
    return RenderInProcesses(batch, a, jobs);
  }
  return RenderInProcess(batch, a);
}

}  // namespace hibiki::cli
