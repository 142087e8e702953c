// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test-only entry points of the stand-in Kagura library. Tests bind them from the
// same loaded library (the process shares one copy) to steer and observe it.
//
// The signal: channel c (0..7) is a square wave of 250 x (c + 1) Hz at amplitude
// 1000 (left +, right the same), muted channels are silent; or, in ramp mode,
// frame f of the song has left = f mod 30000 and right = -(f mod 30000), which
// lets tests follow every source frame through the rate conversion. Volume scales
// the signal (not the ramp). A song file may set these in its body:
// "testsong loop=F end=F fade=F signal=K value=V channels=M" (M: mask of the
// sounding channels). One loop is loopFrames frames (0: no loop count); the song ends by
// itself after endFrames frames (0: never) and after a fade of fadeFrames.

#include <cstdint>

extern "C" {
struct KaguraTestCounters {
  int32_t initCalls;
  int32_t getPcmCalls;
  int64_t framesRendered;
  int32_t mdxLoadCalls;
  int32_t pdxLoadCalls;
  int32_t resetCalls;
  int32_t stopCalls;
  int32_t fadeoutCalls;
  int32_t lastSeek;
  int32_t seekCalls;
  int32_t lastTempo;
  int32_t tempoCalls;
  int32_t muteCalls;
  int32_t plus17Mode;
  int32_t marcuryVolume;
  int32_t adpcmSrcMode;
  int32_t freeCalls;
  double lastVolume;
  uint8_t mute[16];
};

// Everything back to the defaults: version 11, tone signal, no loop, never ends.
void KaguraTest_Reset(void);
void KaguraTest_SetVersion(int32_t version);
void KaguraTest_SetInitResult(int32_t ok);
// 0 tones, 1 ramp, 2 constant (value), 3 a single impulse of value at song frame 2
void KaguraTest_SetSignal(int32_t kind, int32_t value);
void KaguraTest_SetSong(int32_t loopFrames, int32_t endFrames, int32_t fadeFrames);
// -1 returns to the automatic values.
void KaguraTest_SetEndFlag(int32_t flag);
void KaguraTest_SetLoopCount(int32_t count);
void KaguraTest_SetMessage(const char* text);
void KaguraTest_GetCounters(KaguraTestCounters* out);
}
