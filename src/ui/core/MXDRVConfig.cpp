// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/MXDRVConfig.h"

#include <algorithm>

namespace hibiki {
namespace {

// Carries the MXDRV settings between KaguraINI and MXDRVgINI and the dialog's fields, where
// numbers are edited as text. Open fills the fields; Accept validates them and stores them only
// when there is no warning, so a refused entry changes no setting. These defaults stand in for
// text that isn't a number.
constexpr int32_t kDefaultMarcuryVolume = 1024;
constexpr int32_t kDefaultMdxBufMax = 524288;
constexpr int32_t kDefaultPdxBufMax = 2097152;

int32_t IntOr(const std::string& text, int32_t fallback) {
  int32_t value = 0;
  return ParseSettingsInt(text, value) ? value : fallback;
}

bool IsInt(const std::string& text) {
  int32_t value = 0;
  return ParseSettingsInt(text, value);
}

}  // namespace

TMXDRVConfigFields TMXDRVConfig::Fill(const TKaguraINI& kagura, const TMXDRVgINI& mxdrvg) {
  TMXDRVConfigFields f;
  f.marcuryVolume = std::to_string(kagura.MarcuryVolume);
  // Brings a stored mode outside 0 to 2 into range, so 5 shows as 2.
  f.adpcmSrcMode = std::clamp(kagura.ADPCMSRCMode, 0, 2);
  f.mxdrvgEnabled = mxdrvg.Enabled;
  f.mxdrvgUsePCM8 = mxdrvg.usePCM8;
  f.mdxBufMax = std::to_string(mxdrvg.MDXBufMax);
  f.pdxBufMax = std::to_string(mxdrvg.PDXBufMax);
  f.pdxPath = kagura.PDXFilePath;
  return f;
}

TMXDRVConfigFields TMXDRVConfig::Open(const std::string& settingsFile) {
  if (!settingsFile.empty()) SaveSettings(settingsFile);
  return Fill(KaguraINI, MXDRVgINI);
}

std::string TMXDRVConfig::Validate(const TMXDRVConfigFields& f) {
  // Text that isn't a number counts as 1024 here and passes; only a number outside 0 to 8192 is
  // refused. The buffer sizes, in contrast, must be numbers.
  const int32_t volume = IntOr(f.marcuryVolume, kDefaultMarcuryVolume);
  if (volume < 0 || volume > 8192) return kBadMarcuryVolume;
  if (!IsInt(f.mdxBufMax)) return kBadMdxBufMax;
  if (!IsInt(f.pdxBufMax)) return kBadPdxBufMax;
  return {};
}

void TMXDRVConfig::Store(const TMXDRVConfigFields& f, TKaguraINI& kagura, TMXDRVgINI& mxdrvg) {
  kagura.MarcuryVolume = IntOr(f.marcuryVolume, kDefaultMarcuryVolume);
  kagura.ADPCMSRCMode = std::clamp(f.adpcmSrcMode, 0, 2);
  kagura.PDXFilePath = f.pdxPath;
  mxdrvg.Enabled = f.mxdrvgEnabled;
  mxdrvg.usePCM8 = f.mxdrvgUsePCM8;
  // After Validate this text is known to be a number; the fallback matters when Store is called
  // without it.
  mxdrvg.MDXBufMax = IntOr(f.mdxBufMax, kDefaultMdxBufMax);
  mxdrvg.PDXBufMax = IntOr(f.pdxBufMax, kDefaultPdxBufMax);
}

std::string TMXDRVConfig::Accept(const TMXDRVConfigFields& fields) {
  std::string warning = Validate(fields);
  if (warning.empty()) Store(fields, KaguraINI, MXDRVgINI);
  return warning;
}

}  // namespace hibiki
