// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/MppSetting.h"

#include <algorithm>
#include <ctime>

namespace hibiki {

// Turns the stored conversion settings into what a render needs, and turns text and list positions
// from the settings dialog into usable values. The render side builds up in steps: MppFormat picks
// the format, MppRenderRate fits the rate to it, and MppRenderOptions joins that rate with the
// other values. The text readers share WholeNumber and fall back to a fixed value instead of
// reporting an error.
std::string TMPPSetting::CurrentYearText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900);
}

TAudioFormat MppFormat(const TMPPSetting& settings) {
  switch (settings.FileFormat) {
    case 1: return TAudioFormat::Mp3;
    case 2: return TAudioFormat::Flac;
    case 3: return TAudioFormat::Opus;
    default: return TAudioFormat::Wav;
  }
}

int32_t MppRenderRate(const TMPPSetting& settings) {
  const TAudioFormat format = MppFormat(settings);
  // PCMRate itself stays unchanged: a stored 44100 renders at 48000 for Opus and at 44100 again
  // once another format is chosen.
  if (format == TAudioFormat::Opus && !FormatTakesRate(format, settings.PCMRate)) return 48000;
  return settings.PCMRate;
}

TRenderOptions MppRenderOptions(const TMPPSetting& settings) {
  TRenderOptions options;
  options.rate = MppRenderRate(settings);
  options.loops = settings.LoopMax;
  options.fade = settings.UseFadeout;
  options.useDsp = settings.EnableDSP;
  options.volume = settings.TotalVolume;
  // Negative blank times count as none.
  options.headMs = std::max(0, settings.StartBlankTime);
  options.tailMs = std::max(0, settings.EndBlankTime);
  return options;
}

int32_t Mp3BitRate(int32_t index) {
  static constexpr std::array<int32_t, 14> kRates{32,  40,  48,  56,  64,  80,  96,
                                                  112, 128, 160, 192, 224, 256, 320};
  return index >= 0 && index < static_cast<int32_t>(kRates.size()) ? kRates[index] : 0;
}

}  // namespace hibiki

namespace hibiki {
namespace {

bool WholeNumber(const std::string& text, int64_t& value) {
  // Eighteen characters, sign included, always fit in int64_t, so std::stoll below cannot throw
  // for range. Empty text has to stop here because text[0] is read next.
  if (text.empty() || text.size() > 18) return false;
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
  }
  value = std::stoll(text);
  return true;
}

}  // namespace

int32_t MppVolumeFromText(const std::string& text) {
  int64_t v = 0;
  return WholeNumber(text, v) && v >= 0 && v <= 16384 ? static_cast<int32_t>(v) : 1024;
}

int32_t MppLoopMaxFromText(const std::string& text) {
  int64_t v = 0;
  return WholeNumber(text, v) && v >= 1 && v <= 99 ? static_cast<int32_t>(v) : 2;
}

int32_t MppBlankFromText(const std::string& text) {
  int64_t v = 0;
  // The upper bound guards the narrowing cast: "3000000000" passes WholeNumber but exceeds
  // INT32_MAX, so it gives 0.
  return WholeNumber(text, v) && v > 0 && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
}

int32_t MppRateAt(int position) {
  return position >= 0 && position < static_cast<int>(kMppRates.size())
             ? kMppRates[static_cast<size_t>(position)]
             : 44100;
}

int MppRatePosition(int32_t rate) {
  for (size_t i = 0; i < kMppRates.size(); ++i) {
    if (kMppRates[i] == rate) return static_cast<int>(i);
  }
  // Position 1 is 44100 in kMppRates, the same fallback as MppRateAt; both depend on the order of
  // that array.
  return 1;
}

bool MppRefusesMp3Rate(int32_t fileFormat, int32_t rate) { return fileFormat == 1 && rate > 48000; }

}  // namespace hibiki
