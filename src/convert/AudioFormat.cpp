// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/AudioFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace hibiki {
namespace {

// Ties each output format to its name and extension through one table, and uses it to settle the
// format of a render. Lookups by name or path lowercase their input, scan the table and return
// nothing when no row fits; ChooseFormat combines both lookups into a format or a problem. The
// remaining functions check a sample rate and turn a loudness into tag fields.
struct TFormatRow {
  TAudioFormat format;
  const char* name;
  const char* extension;
};

constexpr std::array<TFormatRow, 4> kFormats{{
    {TAudioFormat::Wav, "wav", ".wav"},
    {TAudioFormat::Mp3, "mp3", ".mp3"},
    {TAudioFormat::Flac, "flac", ".flac"},
    {TAudioFormat::Opus, "opus", ".opus"},
}};

const TFormatRow& RowOf(TAudioFormat format) {
  // The result is dereferenced without a test for end, so each TAudioFormat value needs its row in
  // kFormats.
  return *std::find_if(kFormats.begin(), kFormats.end(),
                       [&](const TFormatRow& row) { return row.format == format; });
}

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

const char* FormatName(TAudioFormat format) { return RowOf(format).name; }
const char* FormatExtension(TAudioFormat format) { return RowOf(format).extension; }

std::optional<TAudioFormat> FormatFromName(const std::string& name) {
  const std::string lower = Lower(name);
  for (const auto& row : kFormats) {
    if (lower == row.name) return row.format;
  }
  return std::nullopt;
}

std::optional<TAudioFormat> FormatFromPath(const std::string& path) {
  const std::string extension = Lower(std::filesystem::path(path).extension().string());
  if (extension == ".ogg") return TAudioFormat::Opus;
  for (const auto& row : kFormats) {
    if (extension == row.extension) return row.format;
  }
  return std::nullopt;
}

TFormatChoice ChooseFormat(const std::string& formatName, const std::string& target) {
  TFormatChoice choice;
  if (!target.empty()) choice.OfExtension = FormatFromPath(target);
  if (!formatName.empty()) {
    choice.Format = FormatFromName(formatName);
    // For example, "mp3" with "a.flac" ends in ExtensionDisagrees, while "mp3" with "a.xyz" passes
    // because OfExtension is empty.
    if (!choice.Format)
      choice.Problem = TFormatProblem::UnknownName;
    else if (choice.OfExtension && *choice.OfExtension != *choice.Format)
      choice.Problem = TFormatProblem::ExtensionDisagrees;
  } else if (!target.empty()) {
    choice.Format = choice.OfExtension;
    if (!choice.Format) choice.Problem = TFormatProblem::UnknownExtension;
  } else {
    choice.Format = TAudioFormat::Wav;
  }
  // A disagreement leaves Format set until here; clearing it keeps the rule that a problem never
  // comes with a format.
  if (choice.Problem != TFormatProblem::None) choice.Format.reset();
  return choice;
}

bool FormatTakesRate(TAudioFormat format, int rate) {
  switch (format) {
    case TAudioFormat::Wav:
    case TAudioFormat::Flac: return rate > 0;
    case TAudioFormat::Mp3: return rate >= 8000 && rate <= 48000;
    case TAudioFormat::Opus:
      return rate == 8000 || rate == 12000 || rate == 16000 || rate == 24000 || rate == 48000;
  }
  return false;
}

std::vector<TTextField> ReplayGainFields(const TLoudness& loudness) {
  const TSongGain gain = GainOf(loudness);
  return {{"REPLAYGAIN_TRACK_GAIN", ReplayGainText(gain.GainDb)},
          {"REPLAYGAIN_TRACK_PEAK", ReplayGainPeakText(gain.Peak)}};
}

}  // namespace hibiki
