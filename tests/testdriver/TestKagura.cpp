// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-in Kagura library: the entry points of the real one over a known signal.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "TestKaguraControl.h"
#include "abi/KaguraEntryPoints.h"

// Plays an invented song through C entry points, exported with default visibility so they can be
// looked up by name. One global Song, guarded by one mutex, holds the parameters, the play
// position and the call counters. The KaguraTest_ setters or a tag inside the loaded file choose
// the signal; Kagura_MDXLoad followed by Kagura_MDXReset starts it, and Kagura_GetPCM moves the
// frame forward. Clock, play time and loop count are computed from that frame, so they agree with
// what has been rendered.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Song {
  int32_t version = 11;
  int32_t initOk = 1;
  int32_t rate = 62500;
  int32_t signal = 0;
  int32_t value = 0;
  int32_t loopFrames = 0;
  int32_t endFrames = 0;
  int32_t fadeFrames = 6250;
  // Negative means the answer is computed; zero already overrides it, so a test can hold the end
  // flag down after the song has ended.
  int32_t forcedEnd = -1;
  int32_t forcedLoop = -1;
  int32_t channelMask = 0xFF;
  bool loaded = false;
  bool playing = false;
  int64_t frame = 0;      // song position in frames
  int64_t fadeLeft = -1;  // frames of fade left, -1 = no fade
  bool ended = false;
  char message[1024] = {};
  KaguraTestCounters counters{};
};

// Not recursive: each entry point locks it once, and the helpers below rely on the caller holding
// it.
std::mutex gMutex;  // the library is called from the render and the UI thread
Song gSong;

// Replaces the whole struct, so counters, mutes, message and forced answers go back together with
// the song.
void ResetSong() { gSong = Song{}; }

// The range is checked before the cast because converting an out-of-range double to int16_t is
// undefined. Fractions are cut towards zero.
int16_t Clamp(double v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(v);
}

double SourceSample(int64_t f) {
  switch (gSong.signal) {
    case 1: return static_cast<double>(f % 30000);
    case 2: return gSong.value;
    case 3: return f == 2 ? gSong.value : 0;
    case 4:  // value ms of silence, then the square waves
      // With value 100 at 62500 Hz, frames 0 to 6249 are silent. The product is widened first so
      // that it cannot overflow 32 bits.
      if (f < static_cast<int64_t>(gSong.value) * gSong.rate / 1000) return 0;
      [[fallthrough]];
    default: {
      double sum = 0;
      for (int c = 0; c < 8; ++c) {
        if (gSong.counters.mute[c] || !(gSong.channelMask & (1 << c))) continue;
        // Whole frames only, so pitches are approximate: at 62500 Hz channel 2 gets 62500 / 750 =
        // 83 frames, 41 high and 42 low.
        const int64_t period = gSong.rate / (250 * (c + 1));
        sum += (f % period) < period / 2 ? 1000 : -1000;
      }
      return sum;
    }
  }
}

}  // namespace

EXPORT int32_t Kagura_GetVersion(void) {
  std::lock_guard lock(gMutex);
  return gSong.version;
}
EXPORT int32_t Kagura_Init(int32_t rate, int32_t) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.initCalls;
  // A rate of zero or less falls back to the default, since the time queries divide by it.
  gSong.rate = rate > 0 ? rate : 62500;
  return gSong.initOk;
}
EXPORT void Kagura_OPMEmuStopDisable(void) {}
EXPORT void Kagura_FreeMemory(void) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.freeCalls;
}
// Writes 2 * frames interleaved samples. Once stopped or ended it writes zeros and the position
// stands still, but framesRendered still counts those frames.
EXPORT void Kagura_GetPCM(int16_t* buffer, int32_t frames, double volume) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.getPcmCalls;
  gSong.counters.lastVolume = volume;
  for (int32_t i = 0; i < frames; ++i) {
    double s = 0;
    double gain = volume;
    if (gSong.playing && !gSong.ended) {
      if (gSong.fadeLeft >= 0) {
        // With fadeFrames 4 the gains are 1, 0.75, 0.5, 0.25 and 0, and the frame at 0 ends the
        // song. The max avoids dividing by zero: a fade of 0 frames is silent and over at once.
        gain *= static_cast<double>(gSong.fadeLeft) / std::max(gSong.fadeFrames, 1);
        if (gSong.fadeLeft == 0)
          gSong.ended = true;
        else
          --gSong.fadeLeft;
      }
      s = SourceSample(gSong.frame);
      ++gSong.frame;
      // Tested after the increment: endFrames 100 plays frames 0 to 99, and the rest of the buffer
      // is silence.
      if (gSong.endFrames > 0 && gSong.frame >= gSong.endFrames) gSong.ended = true;
    }
    // The ramp ignores the fade's gain too, although the fade still ends the song.
    const bool ramp = gSong.signal == 1;
    buffer[2 * i] = Clamp(ramp ? s : s * gain);
    buffer[2 * i + 1] = Clamp(ramp ? -s : s * gain);
  }
  gSong.counters.framesRendered += frames;
}
EXPORT int32_t Kagura_MDXLoad(const char* fileName) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.mdxLoadCalls;
  FILE* f = std::fopen(fileName, "rb");
  gSong.loaded = f != nullptr;
  if (f) {
    // A song for the tests may carry its parameters in its body:
    // "testsong loop=F end=F fade=F signal=K value=V channels=M"
    char text[4096] = {};
    // One byte is left unread so that the text stays zero-terminated for sscanf.
    const size_t got = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    const char* tag = nullptr;
    // Compares bytes instead of using a string search, which would stop at the first zero byte
    // ahead of the tag.
    for (size_t i = 0; i + 8 <= got; ++i)
      if (std::memcmp(text + i, "testsong", 8) == 0) {
        tag = text + i;
        break;
      }
    if (tag != nullptr) {
      int loop = 0, end = 0, fade = 6250, signal = 0, value = 0, channels = 0xFF;
      // sscanf stops at the first mismatch, so the fields must come in this order and those after
      // a gap keep their defaults. A found tag overwrites all six values, including those set
      // through KaguraTest_SetSong.
      std::sscanf(tag, "testsong loop=%d end=%d fade=%d signal=%d value=%d channels=%d", &loop,
                  &end, &fade, &signal, &value, &channels);
      gSong.loopFrames = loop;
      gSong.endFrames = end;
      gSong.fadeFrames = fade;
      gSong.signal = signal;
      gSong.value = value;
      gSong.channelMask = channels;
    }
  }
  if (!gSong.loaded) std::snprintf(gSong.message, sizeof gSong.message, "cannot open %s", fileName);
  return gSong.loaded ? 1 : 0;
}
EXPORT int32_t Kagura_PDXLoad(const char*) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.pdxLoadCalls;
  return 1;
}
EXPORT void Kagura_MDXReset(void) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.resetCalls;
  gSong.frame = 0;
  gSong.fadeLeft = -1;
  // Without a loaded song the end flag is raised at once, so a caller polling it does not wait
  // forever.
  gSong.ended = !gSong.loaded;
  gSong.playing = gSong.loaded;
}
EXPORT void Kagura_MDXStop(void) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.stopCalls;
  gSong.playing = false;
}
EXPORT void Kagura_StartFadeout(void) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.fadeoutCalls;
  // A second call during a fade is counted but does not restart it.
  if (gSong.fadeLeft < 0) gSong.fadeLeft = gSong.fadeFrames;
}
EXPORT void Kagura_MMLSeek(int32_t clock) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.seekCalls;
  gSong.counters.lastSeek = clock;
  // The clock is in milliseconds: 2000 at 62500 Hz is frame 125000. Only the position moves; a
  // running fade or a raised end flag stays.
  gSong.frame = static_cast<int64_t>(clock) * gSong.rate / 1000;
}
EXPORT void Kagura_SetPlus17Mode(int32_t mode) {
  std::lock_guard lock(gMutex);
  gSong.counters.plus17Mode = mode;
}
EXPORT void Kagura_SetMarcuryVolume(int32_t volume) {
  std::lock_guard lock(gMutex);
  gSong.counters.marcuryVolume = volume;
}
EXPORT void Kagura_SetADPCMSRCMode(int32_t mode) {
  std::lock_guard lock(gMutex);
  gSong.counters.adpcmSrcMode = mode;
}
EXPORT void Kagura_SetTransTempo(int32_t offset) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.tempoCalls;
  gSong.counters.lastTempo = offset;
}
EXPORT void Kagura_SetMute(int32_t channel, uint8_t muted) {
  std::lock_guard lock(gMutex);
  ++gSong.counters.muteCalls;
  // Sixteen slots are kept, though only the first eight affect the sound. Other channel numbers
  // are counted and dropped.
  if (channel >= 0 && channel < 16) gSong.counters.mute[channel] = muted;
}
EXPORT void Kagura_GetInfomationMessage(char* buffer1024) {
  std::lock_guard lock(gMutex);
  // Copies all 1024 bytes whatever the text length, so the caller's buffer must be that large.
  std::memcpy(buffer1024, gSong.message, sizeof gSong.message);
}
EXPORT void Kagura_ClearInfomationMessage(void) {
  std::lock_guard lock(gMutex);
  gSong.message[0] = '\0';
}
EXPORT void Kagura_GetParamStr(int32_t channel, int32_t line, char* buffer1024) {
  std::snprintf(buffer1024, 1024, "ch%d line%d", channel, line);
}
EXPORT int32_t Kagura_GetRealVolume(int32_t) { return 0x17F; }
EXPORT uint8_t Kagura_GetEndFlag(void) {
  std::lock_guard lock(gMutex);
  if (gSong.forcedEnd >= 0) return static_cast<uint8_t>(gSong.forcedEnd);
  return gSong.ended ? 1 : 0;
}
EXPORT int32_t Kagura_GetTotalClock(void) {
  std::lock_guard lock(gMutex);
  return static_cast<int32_t>(gSong.frame * 1000 / gSong.rate);
}
EXPORT double Kagura_GetPlayTimems(void) {
  std::lock_guard lock(gMutex);
  return static_cast<double>(gSong.frame) * 1000.0 / gSong.rate;
}
EXPORT int32_t Kagura_GetLengthMs(void) {
  std::lock_guard lock(gMutex);
  // A set end wins over the loop; with neither, the length is 0.
  const int64_t frames = gSong.endFrames > 0 ? gSong.endFrames : gSong.loopFrames;
  return static_cast<int32_t>(frames * 1000 / gSong.rate);
}

EXPORT int32_t Kagura_GetMesureClock(void) {
  std::lock_guard lock(gMutex);
  const int64_t frames = gSong.endFrames > 0 ? gSong.endFrames : gSong.loopFrames;
  return static_cast<int32_t>(frames * 1000 / gSong.rate);
}
EXPORT int32_t Kagura_GetTempo(void) { return 200; }
EXPORT int32_t Kagura_GetLoopCount(void) {
  std::lock_guard lock(gMutex);
  if (gSong.forcedLoop >= 0) return gSong.forcedLoop;
  // Counts completed loops: frame 2500 with loopFrames 1000 gives 2.
  return gSong.loopFrames > 0 ? static_cast<int32_t>(gSong.frame / gSong.loopFrames) : 0;
}
EXPORT int32_t Kagura_GetVoice(int32_t channel) { return channel + 1; }
EXPORT int32_t Kagura_GetPanpot(int32_t) { return 3; }
EXPORT int32_t Kagura_GetKeycode(int32_t channel) { return 0x100 + 40 + channel; }
EXPORT int32_t Kagura_GetNoteon(int32_t channel) {
  std::lock_guard lock(gMutex);
  // The channel < 8 test comes before the array access. Bit 0x100 is set in both results; only the
  // low bit tells whether the note is on.
  return gSong.playing && channel < 8 && !gSong.counters.mute[channel] ? 0x100 | 1 : 0x100;
}
EXPORT int32_t Kagura_GetLastPitch(int32_t channel) { return (40 + channel) * 64; }
EXPORT void Kagura_SetTimerBEnabled(int32_t) {}

// ---- test control ----
EXPORT void KaguraTest_Reset(void) {
  std::lock_guard lock(gMutex);
  ResetSong();
}
EXPORT void KaguraTest_SetVersion(int32_t version) {
  std::lock_guard lock(gMutex);
  gSong.version = version;
}
EXPORT void KaguraTest_SetInitResult(int32_t ok) {
  std::lock_guard lock(gMutex);
  gSong.initOk = ok;
}
EXPORT void KaguraTest_SetSignal(int32_t kind, int32_t value) {
  std::lock_guard lock(gMutex);
  gSong.signal = kind;
  gSong.value = value;
}
EXPORT void KaguraTest_SetSong(int32_t loopFrames, int32_t endFrames, int32_t fadeFrames) {
  std::lock_guard lock(gMutex);
  gSong.loopFrames = loopFrames;
  gSong.endFrames = endFrames;
  gSong.fadeFrames = fadeFrames;
}
EXPORT void KaguraTest_SetEndFlag(int32_t flag) {
  std::lock_guard lock(gMutex);
  gSong.forcedEnd = flag;
}
EXPORT void KaguraTest_SetLoopCount(int32_t count) {
  std::lock_guard lock(gMutex);
  gSong.forcedLoop = count;
}
EXPORT void KaguraTest_SetMessage(const char* text) {
  std::lock_guard lock(gMutex);
  // Passing the text through "%s" keeps percent signs in it literal; anything beyond 1023 bytes is
  // cut.
  std::snprintf(gSong.message, sizeof gSong.message, "%s", text);
}
EXPORT void KaguraTest_GetCounters(KaguraTestCounters* out) {
  std::lock_guard lock(gMutex);
  *out = gSong.counters;
}
