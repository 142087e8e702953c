#include "convert/MppSetting.h"

#include <algorithm>
#include <ctime>

namespace hibiki {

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
  static constexpr std::array<int32_t, 14> kRates{32, 40, 48, 56, 64, 80, 96,
                                                  112, 128, 160, 192, 224, 256, 320};
  return index >= 0 && index < static_cast<int32_t>(kRates.size()) ? kRates[index] : 0;
}

}  // namespace hibiki
