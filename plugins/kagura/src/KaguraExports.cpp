// SPDX-License-Identifier: GPL-3.0-or-later
// The Kagura_* entry points over one MDX player per process.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "ParamText.h"
#include "abi/KaguraEntryPoints.h"
#include "mdx/MdxPlayer.h"

// Forwards a flat C interface to a single MdxPlayer that is created on demand. Calls that touch
// the player take the process-wide lock first and hold it until their result is copied out, so
// rendering and control calls run one after another. Checks that need only the arguments come
// before the lock. Results are narrowed to plain C types: booleans become 1 or 0, 64-bit counts
// are capped and texts go into a buffer of the caller.
#define KAGURA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using hibiki::mdx::MdxPlayer;

constexpr int32_t kVersion = 11;
constexpr size_t kTextBuffer = 1024;

// The library's one driver instance; the adapter serialises its calls, the
// mutex keeps a careless caller from racing the renderer.
struct Driver {
  // Guards `player`, both the pointer and the object behind it.
  std::mutex lock;
  // Null until the first call that needs it, and again after Kagura_FreeMemory.
  std::unique_ptr<MdxPlayer> player;
};

// A function-local static is built once even when threads race for it, so the lock can be taken
// before a player exists.
Driver& D() {
  static Driver d;
  return d;
}

// Call only with the lock held, since the test and the creation are not atomic. The pointer is
// good until the lock is released; after that Kagura_FreeMemory may delete the player.
MdxPlayer* P() {
  auto& d = D();
  if (!d.player) d.player = std::make_unique<MdxPlayer>();
  return d.player.get();
}

bool ValidChannel(int32_t ch) { return ch >= 0 && ch < 16; }

// `out` must have room for kTextBuffer bytes, as its size is not passed in. Null is ignored.
void CopyText(const std::string& text, char* out) {
  if (!out) return;
  // text[n] is the first byte left out. If a three-byte character starts at 1022, n = 1023 points
  // at a continuation byte, steps back to 1022 and the whole character is dropped.
  size_t n = std::min(text.size(), kTextBuffer - 1);
  // A cut text ends on a whole UTF-8 character.
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

}  // namespace

KAGURA_EXPORT int32_t Kagura_GetVersion(void) { return kVersion; }

// Creates the player whatever the rate is, but reports success only for the player's own sample
// rate. The second argument is ignored.
KAGURA_EXPORT int32_t Kagura_Init(int32_t rate, int32_t /*safeTimeMs*/) {
  std::lock_guard g(D().lock);
  P();
  return rate == static_cast<int32_t>(MdxPlayer::kSampleRate) ? 1 : 0;
}

KAGURA_EXPORT void Kagura_OPMEmuStopDisable(void) {}
KAGURA_EXPORT void Kagura_SetTimerBEnabled(int32_t) {}

// Whatever the old player held goes with it. The next call that needs a player, even a getter,
// silently creates a new one.
KAGURA_EXPORT void Kagura_FreeMemory(void) {
  std::lock_guard g(D().lock);
  D().player.reset();
}

KAGURA_EXPORT void Kagura_GetPCM(int16_t* buffer, int32_t frames, double volume) {
  // A negative count must not get past here, as the cast to size_t would turn it into a huge one.
  if (!buffer || frames <= 0) return;
  std::lock_guard g(D().lock);
  P()->Render(buffer, static_cast<size_t>(frames), volume);
}

KAGURA_EXPORT int32_t Kagura_MDXLoad(const char* fileName) {
  std::lock_guard g(D().lock);
  auto* p = P();
  if (!fileName) return 0;
  // Loading runs under the lock, so a Kagura_GetPCM call from another thread waits until it is
  // done.
  return p->LoadMdxFile(fileName) ? 1 : 0;
}

KAGURA_EXPORT int32_t Kagura_PDXLoad(const char* fileName) {
  std::lock_guard g(D().lock);
  auto* p = P();
  if (!fileName || !p->LoadPdxFile(fileName)) return 0;
  // A file that loads but has no used samples also gives 0, so the result does not tell failure
  // from an empty bank.
  return p->Pdx().UsedSamples() > 0 ? 1 : 0;
}

KAGURA_EXPORT void Kagura_MDXReset(void) {
  std::lock_guard g(D().lock);
  P()->Reset();
}

KAGURA_EXPORT void Kagura_MDXStop(void) {
  std::lock_guard g(D().lock);
  P()->Stop();
}

KAGURA_EXPORT void Kagura_StartFadeout(void) {
  std::lock_guard g(D().lock);
  P()->StartFadeout();
}

KAGURA_EXPORT void Kagura_MMLSeek(int32_t clock) {
  std::lock_guard g(D().lock);
  // Negative clocks seek to the start; cast directly, -1 would become 2^64 - 1.
  P()->Seek(static_cast<uint64_t>(std::max<int32_t>(0, clock)));
}

KAGURA_EXPORT void Kagura_SetPlus17Mode(int32_t mode) {
  std::lock_guard g(D().lock);
  P()->SetPlus17(mode != 0);
}

KAGURA_EXPORT void Kagura_SetMarcuryVolume(int32_t volume) {
  std::lock_guard g(D().lock);
  P()->SetPcmVolume(volume);
}

KAGURA_EXPORT void Kagura_SetADPCMSRCMode(int32_t mode) {
  std::lock_guard g(D().lock);
  P()->SetPcmInterpolation(mode);
}

KAGURA_EXPORT void Kagura_SetTransTempo(int32_t offset) {
  std::lock_guard g(D().lock);
  P()->SetTempoOffset(offset);
}

KAGURA_EXPORT void Kagura_SetMute(int32_t channel, uint8_t muted) {
  if (!ValidChannel(channel)) return;
  std::lock_guard g(D().lock);
  P()->SetMute(channel, muted != 0);
}

KAGURA_EXPORT void Kagura_GetInfomationMessage(char* buffer) {
  std::lock_guard g(D().lock);
  CopyText(P()->Messages(), buffer);
}

KAGURA_EXPORT void Kagura_ClearInfomationMessage(void) {
  std::lock_guard g(D().lock);
  P()->ClearMessages();
}

KAGURA_EXPORT void Kagura_GetParamStr(int32_t channel, int32_t line, char* buffer) {
  if (!buffer) return;
  // Narrower than ValidChannel: channels 8 to 15 get an empty text, as does a line other than 0 or
  // 1.
  if (channel < 0 || channel > 7 || (line != 0 && line != 1)) {
    buffer[0] = 0;
    return;
  }
  std::lock_guard g(D().lock);
  CopyText(hibiki::kagura::ParamLine(P()->View(channel), channel, line), buffer);
}

KAGURA_EXPORT int32_t Kagura_GetRealVolume(int32_t channel) {
  // 0 can also be a real reading, so callers cannot detect a bad channel by it.
  if (!ValidChannel(channel)) return 0;
  std::lock_guard g(D().lock);
  return P()->View(channel).realVolume;
}

KAGURA_EXPORT uint8_t Kagura_GetEndFlag(void) {
  std::lock_guard g(D().lock);
  return P()->Ended() ? 1 : 0;
}

KAGURA_EXPORT int32_t Kagura_GetTotalClock(void) {
  std::lock_guard g(D().lock);
  // Capped before the cast, as a larger clock could come out negative.
  return static_cast<int32_t>(std::min<uint64_t>(P()->Clock(), INT32_MAX));
}

KAGURA_EXPORT double Kagura_GetPlayTimems(void) {
  std::lock_guard g(D().lock);
  return P()->PlayTimeMs();
}

KAGURA_EXPORT int32_t Kagura_GetMesureClock(void) {
  std::lock_guard g(D().lock);
  return static_cast<int32_t>(std::min<uint64_t>(P()->LengthClocks(), INT32_MAX));
}

KAGURA_EXPORT int32_t Kagura_GetLengthMs(void) {
  std::lock_guard g(D().lock);
  // Multiplying before dividing keeps the milliseconds; the other order would round down to whole
  // seconds.
  return static_cast<int32_t>(std::min<uint64_t>(
      P()->LengthFrames() * 1000 / hibiki::mdx::MdxPlayer::kSampleRate, INT32_MAX));
}

KAGURA_EXPORT int32_t Kagura_GetTempo(void) {
  std::lock_guard g(D().lock);
  // This is a Timer B value, not beats per minute.
  return P()->EffectiveTimerB();
}

KAGURA_EXPORT int32_t Kagura_GetLoopCount(void) {
  std::lock_guard g(D().lock);
  return P()->LoopCount();
}

KAGURA_EXPORT int32_t Kagura_GetVoice(int32_t channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard g(D().lock);
  return P()->View(channel).voice;
}

KAGURA_EXPORT int32_t Kagura_GetPanpot(int32_t channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard g(D().lock);
  return P()->View(channel).pan;
}

KAGURA_EXPORT int32_t Kagura_GetKeycode(int32_t channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard g(D().lock);
  return P()->View(channel).keyCode;
}

KAGURA_EXPORT int32_t Kagura_GetNoteon(int32_t channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard g(D().lock);
  return P()->View(channel).noteOn ? 1 : 0;
}

KAGURA_EXPORT int32_t Kagura_GetLastPitch(int32_t channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard g(D().lock);
  return P()->View(channel).pitch;
}
