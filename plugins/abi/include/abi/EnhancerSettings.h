// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Enhancer plug-in's stored values: their names in its settings file, the
// defaults the host writes and the range each may take. Shared by the plug-in
// (which reads and writes them) and the host (which prepares the file).

#include <array>
#include <cstdint>

namespace hibiki::enhancer {

inline constexpr const char* kDescription = "Enhancer v0.17";
inline constexpr const char* kLibraryFile = "dsp_enh.so";
inline constexpr const char* kSettingsFile = "dsp_enh.ini";
inline constexpr const char* kSettingsSection = "Version 017";
inline constexpr const char* kWindowStateKey = "Window State";
inline constexpr int32_t kWindowStateValue = 2;

struct StoredValue {
  const char* key;
  int32_t defaultValue;
  int32_t minimum;
  int32_t maximum;
};

enum ValueIndex : int32_t {
  kVolume,
  kHarmBass,
  kHarmBassRange,
  kDrumBass,
  kDrumBassRange,
  kDrySignal,
  kHarmTreble,
  kHarmTrebleRange,
  kAmbience,
  kAmbienceRange,
  kBoosted,
  kWindowX,
  kWindowY,
  kValueCount
};

// Levels and ranges are percentages; "Volume" 40 is unity gain; "Boosted" 1 lets
// the output saturate softly instead of clipping.
inline constexpr std::array<StoredValue, kValueCount> kStoredValues = {{
    {"Volume", 40, 0, 100},
    {"Harm Bass", 24, 0, 100},
    {"Harm Bass range", 100, 0, 100},
    {"Drum Bass", 61, 0, 100},
    {"Drum Bass range", 71, 0, 100},
    {"Dry Signal", 100, 0, 100},
    {"Harm Treble", 39, 0, 100},
    {"Harm Treble Range", 62, 0, 100},
    {"Ambience", 11, 0, 100},
    {"Ambience Range", 100, 0, 100},
    {"Boosted", 1, 0, 1},
    {"Window X", 0, -32768, 32767},
    {"Window Y", 0, -32768, 32767},
}};

// Values the settings window offers (the window position is not one of them).
inline constexpr int32_t kAdjustableCount = kBoosted + 1;

}  // namespace hibiki::enhancer
