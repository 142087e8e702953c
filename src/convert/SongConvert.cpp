// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/SongConvert.h"

#include <array>
#include <filesystem>
#include <memory>

#include "convert/Mp3Encoder.h"
#include "convert/OutputFile.h"
#include "convert/SndFileWriter.h"
#include "drivers/DriverTable.h"
#include "engine/driver/SndDrv.h"
#include "loudness/LoudnessMeter.h"
#include "records/PlayStatus.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Renders a song to a file, or only measures its loudness, by running the renderer against a chain
// of sample writers. Convert renders the mix first and then, if stems are wanted, each channel
// alone; both go through RenderOne, which creates a temporary file, renders, measures, tags,
// encodes for MP3 and finally commits. The mix has to come first because the stems take their
// leading frame count and their channel names from the state it leaves. Muting goes through the
// shared PlayStatus, so it is saved and restored around the stems.
std::string FolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

// The user's mutes, put back after the channels were rendered one by one.
class MuteScope {
 public:
  MuteScope() {
    for (int i = 0; i < TPlayStatus::kChannels; ++i) saved_[i] = PlayStatus().Mute[i];
  }
  ~MuteScope() {
    for (int i = 0; i < TPlayStatus::kChannels; ++i) PlayStatus().Mute[i] = saved_[i];
  }
  MuteScope(const MuteScope&) = delete;
  MuteScope& operator=(const MuteScope&) = delete;
  static void Solo(int channel) {
    // Overwrites each mute, including the user's own: Solo(2) leaves channel 2 sounding and the
    // others muted. Call it only while a MuteScope is alive to restore them.
    for (int i = 0; i < TPlayStatus::kChannels; ++i) PlayStatus().Mute[i] = i != channel;
  }

 private:
  std::array<bool, TPlayStatus::kChannels> saved_{};
};

// Passes the audio on to the file's writer and measures its loudness on the way.
class TMeasuredWriter final : public IPcmWriter {
 public:
  // Keeps a reference, so the wrapped writer must outlive this object.
  TMeasuredWriter(IPcmWriter& writer, int32_t rate, TLoudnessMeter::Peaks peaks)
      : writer_(writer), meter_(rate, peaks) {}
  bool Write(const int16_t* samples, size_t frames) override {
    meter_.Add(samples, frames);
    return writer_.Write(samples, frames);
  }
  void SetLoudness(const TLoudness& loudness) override { writer_.SetLoudness(loudness); }
  bool Close() override { return writer_.Close(); }
  std::optional<TLoudness> Loudness() const { return meter_.Result(); }

 private:
  IPcmWriter& writer_;
  TLoudnessMeter meter_;
};

// The audio of a measurement goes nowhere.
class TDiscardingWriter final : public IPcmWriter {
 public:
  bool Write(const int16_t*, size_t) override { return true; }
  bool Close() override { return true; }
};

}  // namespace

TRenderResult MeasureSong(Twaveenc& renderer, const TStartSong& startSong,
                          TPlayerWindowFlags& window, const TRenderOptions& options,
                          std::optional<TLoudness>& loudness, std::string& reason) {
  TDiscardingWriter nowhere;
  // The rate given to the meter has to be the one the renderer uses, so both take it from options.
  TMeasuredWriter measured(nowhere, options.rate, TLoudnessMeter::Peaks::SampleAndTrue);
  std::error_code ec;
  // Nothing is written, but the renderer watches a folder's free space.
  std::string folder = fs::temp_directory_path(ec).string();
  if (ec) folder = ".";
  const TRenderResult result =
      renderer.Render(startSong, window, measured, folder, options, reason);
  // A failed or silent render clears the caller's loudness, so no value from an earlier song
  // remains.
  loudness = result == TRenderResult::Written ? measured.Loudness() : std::nullopt;
  return result;
}

std::string StemPath(const std::string& target, const std::string& label) {
  fs::path path(target);
  // For "a/song.wav" and "OPM1" the extension ".wav" is kept aside, the path becomes "a/song", and
  // the parts join as "a/song.OPM1.wav".
  const std::string extension = path.extension().string();
  path.replace_extension();
  return path.string() + "." + label + extension;
}

std::string ChannelLabel(int channel) {
  std::string label;
  // The row belongs to the driver in use at the moment, so the label is right only after the song
  // has been started.
  const TDriverRow* row = FindDriverRow(sdGetDriverMode());
  if (row != nullptr && row->channelName != nullptr) {
    const TChannelName name = row->channelName(channel);
    // A number of 0 or less is left out, so the label is then the family alone.
    label = name.family + (name.number > 0 ? std::to_string(name.number) : std::string());
  }
  // Without a driver name the label counts from one: channel 0 becomes "ch1".
  if (label.empty()) label = "ch" + std::to_string(channel + 1);
  for (char& c : label) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       c == '-' || c == '_';
    // Keeps separators and other special characters out of the file name. The test is per byte, so
    // a multi-byte character turns into several underscores.
    if (!plain) c = '_';
  }
  return label;
}

TConvertOutcome TSongConverter::RenderOne(const TConvertJob& job, const std::string& target,
                                          const TRenderOptions& options,
                                          const TStartSong& startSong, TPlayerWindowFlags& window,
                                          bool quietIsSilent) {
  TConvertOutcome outcome;
  const TAudioFormat format = MppFormat(job.Settings);
  const bool mp3 = format == TAudioFormat::Mp3;
  // Declared before the writer on purpose: locals are destroyed in reverse order, so on an early
  // return the writer closes its file before the temporary one is unlinked.
  TOutputFile file;
  if (!file.Create(target, outcome.Reason)) {
    outcome.Failure = TRenderFailure::CannotCreate;
    return outcome;
  }
  // MP3 goes through a WAV file of its own, as the encoder reads one.
  TOutputFile wav;
  // Both temporary files are made for the same target; the counter in their names keeps them
  // apart.
  if (mp3 && !wav.Create(target, outcome.Reason)) {
    outcome.Failure = TRenderFailure::CannotCreate;
    return outcome;
  }
  const std::string& renderPath = mp3 ? wav.Path() : file.Path();
  const TAudioFormat renderFormat = mp3 ? TAudioFormat::Wav : format;
  // The intermediate WAV gets no tags, since for MP3 they are handed to the encoder further down.
  std::unique_ptr<IPcmWriter> writer = OpenSndFileWriter(
      renderFormat, renderPath, options.rate, mp3 ? TAudioTags{} : job.Tags, outcome.Reason);
  if (!writer) {
    outcome.Failure = TRenderFailure::CannotCreate;
    return outcome;
  }
  // The sample peak is the one the tags carry; a conversion does without the true one.
  TMeasuredWriter measured(*writer, options.rate, TLoudnessMeter::Peaks::Sample);
  outcome.Result =
      renderer_.Render(startSong, window, measured, FolderOf(target), options, outcome.Reason);
  outcome.Failure = renderer_.Failure();
  // Returning without Commit is enough to clean up: the destructors close the writer and remove
  // the temporary files.
  if (outcome.Result != TRenderResult::Written) return outcome;
  // Checked before the file is completed and committed, so a channel that does not sound leaves no
  // file behind.
  if (quietIsSilent && renderer_.WrittenPeak() <= Twaveenc::kAudibleLevel) {
    outcome.Result = TRenderResult::Silent;
    return outcome;
  }
  outcome.Loudness = measured.Loudness();
  // Has to come before Close, which is where the file writer puts the gain into the finished file.
  if (outcome.Loudness) measured.SetLoudness(*outcome.Loudness);
  if (!measured.Close()) {
    outcome.Result = TRenderResult::Failed;
    outcome.Failure = TRenderFailure::WriteFailed;
    outcome.Reason = "write error: " + target;
    return outcome;
  }
  // Destroys the writer before the encoder reads the WAV or the file is renamed. The measuring
  // wrapper still refers to it and must not be used from here on.
  writer.reset();
  TAudioTags mp3Tags = job.Tags;
  mp3Tags.Loudness = outcome.Loudness;
  // For other formats the short circuit skips the encoder, as the renderer has already written
  // straight into file.
  if (mp3 && !mp3_.Encode(job.Settings, wav.Path(), file.Path(), job.Tag, mp3Tags, outcome.Reason,
                          &outcome.TagWarning)) {
    outcome.Result = TRenderResult::Failed;
    outcome.Failure = TRenderFailure::WriteFailed;
    return outcome;
  }
  // The last step that can fail, so an existing target stays untouched until the new file is
  // complete. The MP3's intermediate WAV is never committed and goes when wav is destroyed.
  if (!file.Commit(outcome.Reason)) {
    outcome.Result = TRenderResult::Failed;
    outcome.Failure = TRenderFailure::CannotCreate;
    return outcome;
  }
  outcome.Files.push_back(target);
  return outcome;
}

TConvertOutcome TSongConverter::Convert(const TConvertJob& job, const TStartSong& startSong,
                                        TPlayerWindowFlags& window) {
  TConvertOutcome outcome = RenderOne(job, job.Target, job.Options, startSong, window, false);
  // Each stem file carries its own gain; the song's is the mix's.
  if (outcome.Result != TRenderResult::Written || !job.Settings.Stems) return outcome;
  // Each channel alone, with the mix's timing: the same leading frames dropped,
  // so that the channels add up to the mix sample by sample.
  TRenderOptions solo = job.Options;
  // Read before the first solo render, while the renderer still holds the mix's value; a channel
  // that enters late would otherwise start at a different point.
  solo.leadFrames = renderer_.LeadFrames();
  // Created after the mix, which therefore keeps the user's mutes, and restores them on each way
  // out of the loop, including the early return.
  MuteScope mutes;
  for (int channel = 0; channel < TPlayStatus::kChannels; ++channel) {
    MuteScope::Solo(channel);
    // The mix chose the song's driver, which names the channel.
    const std::string path = StemPath(job.Target, ChannelLabel(channel));
    TConvertOutcome one = RenderOne(job, path, solo, startSong, window, true);
    // A silent channel is no error; it is just missing from Files.
    if (one.Result == TRenderResult::Silent) continue;
    if (one.Result != TRenderResult::Written) {
      // The first failing stem ends the conversion and its result replaces the mix's success.
      // Files still lists the mix and the stems already put in place, which are not removed.
      outcome.Result = one.Result;
      outcome.Failure = one.Failure;
      outcome.Reason = one.Reason;
      return outcome;
    }
    outcome.Files.push_back(path);
  }
  return outcome;
}

}  // namespace hibiki
