// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/SongRecord.h"

#include <cmath>
#include <cstdio>

#include "drivers/DriverTable.h"
#include "engine/driver/SndDrv.h"
#include "play/PlayControl.h"
#include "util/Cp932Text.h"
#include "util/JsonText.h"

namespace hibiki {
namespace {

// Gathers what is known of a song into a TSongRecord and turns the record into text or JSON.
// PlayingSongRecord asks the driver layer about the song it holds now, so it has to run before
// another song is opened; UnopenedSongRecord fills in just path, driver and title. An empty
// optional means not known, which is also what a negative driver length becomes, while 0 stays a
// known length. Neither builder fills in Loudness, so the caller adds it.
std::optional<int64_t> KnownLength(int32_t ms) {
  if (ms < 0) return std::nullopt;
  return ms;
}

// A finite number with at most that many decimals.
std::string JsonNumber(double value, int decimals) {
  char text[48];
  // JSON has no notation for infinity or NaN, so such a value is written as zero, "0.00" with two
  // decimals.
  std::snprintf(text, sizeof text, "%.*f", decimals, std::isfinite(value) ? value : 0.0);
  return text;
}

std::string JsonText(const std::optional<std::string>& text) {
  return text ? JsonString(*text) : std::string("null");
}

std::string JsonLength(const std::optional<int64_t>& ms) {
  return ms ? std::to_string(*ms) : std::string("null");
}

}  // namespace

TSongRecord PlayingSongRecord(const TPlayControl& control, const std::string& path) {
  TSongRecord record;
  record.Path = path;
  const TgFileInfo& info = control.FileInfo();
  // Set before the Loaded() test, so a record returned early still names the driver mode while its
  // optional fields stay empty.
  record.Driver = DriverModeName(info.GetDriverMode());
  if (!info.Loaded()) return record;
  record.Title = control.TitleUtf8();
  const DriverMode mode = info.GetDriverMode();
  // Other drivers get an empty string, not an empty optional, so the JSON shows "" (read, none
  // there) instead of null (not read).
  record.Comment = mode == dmFMP || mode == dmPMD ? Cp932ToUtf8(info.Comment()) : std::string();
  record.Composer = Cp932ToUtf8(sdGetComposer());
  record.LengthMs = KnownLength(sdGetLengthMs());
  record.LoopLengthMs = KnownLength(sdGetLoopLengthMs());
  // Creates the list even when the driver reports no banks; the JSON then has [] and not null.
  record.Banks.emplace();
  for (const TSongBank& bank : sdGetPlayingBanks())
    record.Banks->push_back({bank.Kind, Cp932ToUtf8(bank.Name), bank.Found});
  return record;
}

TSongRecord UnopenedSongRecord(const std::string& path, const std::string& title) {
  TSongRecord record;
  record.Path = path;
  record.Driver = DriverModeName(TgFileInfo::ClassifyExtension(path));
  record.Title = title;
  return record;
}

std::string SongLengthText(const std::optional<int64_t>& ms) {
  if (!ms) return "unknown";
  const int64_t total = *ms;
  // For example, 3725042 ms gives 1 hour, 62 % 60 = 2 minutes, 3725 % 60 = 5 seconds and 42 ms, so
  // "1:02:05.042"; 65042 ms has no hours and gives "1:05.042".
  const int64_t hours = total / 3600000, minutes = total / 60000 % 60, seconds = total / 1000 % 60,
                millis = total % 1000;
  char text[48];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%03lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds),
                  static_cast<long long>(millis));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds), static_cast<long long>(millis));
  }
  return text;
}

std::string SongRecordJson(const TSongRecord& record) {
  std::string json = "{\"path\":" + JsonString(record.Path);
  json += ",\"driver\":" + JsonString(record.Driver);
  json += ",\"title\":" + JsonString(record.Title);
  json += ",\"comment\":" + JsonText(record.Comment);
  json += ",\"composer\":" + JsonText(record.Composer);
  json += ",\"length_ms\":" + JsonLength(record.LengthMs);
  json += ",\"loop_length_ms\":" + JsonLength(record.LoopLengthMs);
  json += ",\"banks\":";
  if (record.Banks) {
    json += '[';
    for (size_t i = 0; i < record.Banks->size(); ++i) {
      const TSongRecordBank& bank = (*record.Banks)[i];
      if (i > 0) json += ',';
      // Found has three states: an unset value is written as null, so it is not mistaken for a
      // missing bank.
      json += "{\"kind\":" + JsonString(bank.Kind) + ",\"name\":" + JsonString(bank.Name) +
              ",\"found\":" + (bank.Found ? (*bank.Found ? "true" : "false") : "null") + "}";
    }
    json += ']';
  } else {
    json += "null";
  }
  // Unlike the fields above, an unmeasured loudness leaves its key out altogether.
  if (record.Loudness) {
    const TLoudness& l = *record.Loudness;
    const TSongGain gain = GainOf(l);
    // true_peak falls back on the sample peak when it was not measured, so the key still holds a
    // number. The gain is that of the render as measured, without the volume correction
    // UnityGainOf makes.
    json += ",\"loudness\":{\"integrated_lufs\":" + JsonNumber(l.IntegratedLufs, 2) +
            ",\"range_lu\":" + JsonNumber(l.RangeLu, 2) +
            ",\"sample_peak\":" + JsonNumber(l.SamplePeak, 6) +
            ",\"true_peak\":" + JsonNumber(l.TruePeak.value_or(l.SamplePeak), 6) +
            ",\"replaygain_track_gain_db\":" + JsonNumber(gain.GainDb, 2) + "}";
  }
  json += "}";
  return json;
}

}  // namespace hibiki
