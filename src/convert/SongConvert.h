// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One song of a conversion: rendered (Twaveenc) into the chosen format, beside
// the mix one file per sounding channel when asked, each file written to a
// temporary file in the target's folder and put in place only when complete.
// Shared by the conversion window and hibiki-cli; the song path is already
// resolved (a local file, or an online song once it is local).

#include <optional>
#include <string>
#include <vector>

#include "convert/AudioFormat.h"
#include "convert/Id3Tag.h"
#include "convert/MppSetting.h"
#include "convert/WaveEnc.h"

namespace hibiki {

class Tmp3enc;
class TPlayerWindowFlags;

struct TConvertJob {
  std::string Target;      // the output file, with the format's extension
  TMPPSetting Settings;    // format, render settings, MP3 settings, stems
  TRenderOptions Options;  // from the settings, or the command line's own
  TID3 Tag;                // the MP3 tag block (code page 932)
  TAudioTags Tags;         // the text tag of every format (UTF-8)
};

struct TConvertOutcome {
  TRenderResult Result = TRenderResult::Failed;
  TRenderFailure Failure = TRenderFailure::None;
  std::string Reason;
  std::vector<std::string> Files;  // written, the mix first
  bool TagWarning = false;         // an MP3 tag block could not be appended
  // The mix as written (none for a song that stayed below the absolute gate).
  std::optional<TLoudness> Loudness;
};

// The file of one channel beside the mix: "song.OPM1.wav" for "song.wav".
std::string StemPath(const std::string& target, const std::string& label);
// A channel's label for a file name: the driver's family and number ("OPM1").
std::string ChannelLabel(int channel);

// Renders the song started by startSong as a conversion would, writing nothing,
// and measures it; Written with the loudness (none below the absolute gate), or
// why not.
TRenderResult MeasureSong(Twaveenc& renderer, const TStartSong& startSong,
                          TPlayerWindowFlags& window, const TRenderOptions& options,
                          std::optional<TLoudness>& loudness, std::string& reason);

class TSongConverter {
 public:
  TSongConverter(Twaveenc& renderer, Tmp3enc& mp3) : renderer_(renderer), mp3_(mp3) {}

  // Renders the song started by startSong into job.Target (and its stems).
  TConvertOutcome Convert(const TConvertJob& job, const TStartSong& startSong,
                          TPlayerWindowFlags& window);

 private:
  // One file; quietIsSilent: a file that never rises above the audible level
  // counts as silent (a channel that does not sound).
  TConvertOutcome RenderOne(const TConvertJob& job, const std::string& target,
                            const TRenderOptions& options, const TStartSong& startSong,
                            TPlayerWindowFlags& window, bool quietIsSilent);

  Twaveenc& renderer_;
  Tmp3enc& mp3_;
};

}  // namespace hibiki
