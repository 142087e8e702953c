// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The formats batch conversion writes, and the tags every file carries.

#include <optional>
#include <string>
#include <vector>

#include "loudness/Loudness.h"

namespace hibiki {

enum class TAudioFormat { Wav, Mp3, Flac, Opus };

// "wav", "mp3", "flac", "opus".
const char* FormatName(TAudioFormat format);
// ".wav", ".mp3", ".flac", ".opus".
const char* FormatExtension(TAudioFormat format);
// The format of a name ("mp3") or of a file name's extension (any case; ".ogg"
// is Opus); none for anything else.
std::optional<TAudioFormat> FormatFromName(const std::string& name);
std::optional<TAudioFormat> FormatFromPath(const std::string& path);
// The format of a render's file, from the format the user names (formatName,
// empty when none) and the file the user names (target, empty when the program
// names the files): a named format wins over an extension no writer knows; a
// known extension that names another format is refused, so that no file ends up
// holding one format under the name of another.
enum class TFormatProblem { None, UnknownName, UnknownExtension, ExtensionDisagrees };
struct TFormatChoice {
  std::optional<TAudioFormat> Format;  // none when there is a problem
  TFormatProblem Problem = TFormatProblem::None;
  std::optional<TAudioFormat> OfExtension;  // the target's extension's format, when known
};
TFormatChoice ChooseFormat(const std::string& formatName, const std::string& target);

// Whether the format can be written at that rate (MP3 up to 48000 Hz; Opus at
// 8000, 12000, 16000, 24000 or 48000 Hz).
bool FormatTakesRate(TAudioFormat format, int rate);

// The tag of a file, UTF-8; empty fields are left out.
struct TAudioTags {
  std::string Title;
  std::string Artist;  // composer or artist
  std::string Album;   // the game or album
  std::string Comment;
  std::string Year;
  std::string Track;  // track number
  std::string Genre;
  // The song's measured loudness, known once it is rendered: the ReplayGain
  // track gain and peak (R128_TRACK_GAIN in Opus) of the formats that have fields for it.
  std::optional<TLoudness> Loudness;
};

// The ReplayGain fields of a loudness, as (name, text) pairs in the order they are written.
struct TTextField {
  std::string Name;
  std::string Text;
};
std::vector<TTextField> ReplayGainFields(const TLoudness& loudness);

}  // namespace hibiki
