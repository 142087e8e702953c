// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the stand-in DSP plug-in records of the host's calls.

#include <cstdint>

struct DspStandInRecord {
  int32_t initResult = 0;
  int32_t initCalls = 0, quitCalls = 0, processCalls = 0, configCalls = 0;
  int32_t frames = 0, bits = 0, channels = 0, rate = 0;
  int32_t firstSample = 0;
  int32_t configValue = -1;
  bool hasParent = false;
  char settingsFile[512] = {};
};

using DspStandInGet = void (*)(DspStandInRecord*);
using DspStandInReset = void (*)(int32_t initResult);
