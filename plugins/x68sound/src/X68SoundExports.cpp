// SPDX-License-Identifier: GPL-3.0-or-later
// The X68Sound entry points over one emulated YM2151 and one PCM8 mixer per
// process. The mxdrv library serialises its calls; the mutex keeps a careless
// caller from racing the renderer.
#include <algorithm>
#include <memory>
#include <mutex>
#include <new>

#include "abi/X68SoundEntryPoints.h"
#include "x68pcm/Pcm8.h"
#include "ym2151/Ym2151.h"

// Start builds the pair of sound chips and Free drops it; in between, register writes and voice
// calls change the chips, while OpmGetPcm and Pcm8_Mix fetch the two kinds of sound separately.
// The entry points share one lock around the generator, so calls run one after another. OpmReg and
// OpmPoke work as a pair: the first stores the address that the second writes to. Without a
// generator the calls have no effect, except that OpmGetPcm delivers silence.
#define X68SOUND_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace hibiki;

// The address stays in force until the next OpmReg, so several pokes can go to one register.
// X68Sound_Reset does not change it.
struct Generator {
  chips::Ym2151 opm;
  chips::Pcm8 pcm{x68sound::kNativeRate};
  uint8_t address = 0;
};

struct Library {
  std::mutex lock;
  std::unique_ptr<Generator> generator;
};

// Built on the first call. C++ guarantees that this happens once, even when two threads arrive
// together.
Library& L() {
  static Library library;
  return library;
}

// Any number other than 1 or 2, such as 0 or -1, selects ADPCM.
chips::PcmFormat Format(int32_t format) {
  switch (format) {
    case 1: return chips::PcmFormat::Pcm16;
    case 2: return chips::PcmFormat::Pcm8;
    default: return chips::PcmFormat::Adpcm;
  }
}

}  // namespace

X68SOUND_EXPORT int32_t X68Sound_Start(int32_t rate) {
  std::lock_guard g(L().lock);
  // The chips run at the OPM's own rate only.
  if (rate != x68sound::kNativeRate) return x68sound::kErrorPcmOutput;
  try {
    // The new generator is complete before it replaces the old one. If memory runs out, the old
    // one stays in use and no exception crosses the C boundary.
    L().generator = std::make_unique<Generator>();
  } catch (const std::bad_alloc&) {
    return x68sound::kErrorMemory;
  }
  return 0;
}

X68SOUND_EXPORT void X68Sound_Free(void) {
  std::lock_guard g(L().lock);
  L().generator.reset();
}

X68SOUND_EXPORT void X68Sound_Reset(void) {
  std::lock_guard g(L().lock);
  if (auto* s = L().generator.get()) {
    s->opm.Reset();
    s->pcm.Reset();
  }
}

X68SOUND_EXPORT void X68Sound_OpmReg(int32_t reg) {
  std::lock_guard g(L().lock);
  // Keeps the low eight bits: 0x108 selects register 0x08.
  if (auto* s = L().generator.get()) s->address = static_cast<uint8_t>(reg);
}

X68SOUND_EXPORT void X68Sound_OpmPoke(int32_t value) {
  std::lock_guard g(L().lock);
  if (auto* s = L().generator.get()) s->opm.Write(s->address, static_cast<uint8_t>(value));
}

X68SOUND_EXPORT void X68Sound_OpmGetPcm(int16_t* buffer, int32_t frames) {
  if (buffer == nullptr || frames <= 0) return;
  std::lock_guard g(L().lock);
  if (auto* s = L().generator.get()) {
    s->opm.Generate(buffer, static_cast<size_t>(frames));
  } else {
    // Two samples per frame, left and right, so the whole buffer is defined even before Start.
    std::fill(buffer, buffer + static_cast<size_t>(frames) * 2, int16_t{0});
  }
}

X68SOUND_EXPORT void X68Sound_Pcm8_Out(int32_t voice, const uint8_t* data, int32_t bytes,
                                       int32_t format, int32_t rate, int32_t volume, int32_t pan) {
  if (data == nullptr || bytes <= 0) return;
  std::lock_guard g(L().lock);
  if (auto* s = L().generator.get())
    s->pcm.Play(voice, data, static_cast<size_t>(bytes), Format(format), rate, volume, pan);
}

X68SOUND_EXPORT void X68Sound_Pcm8_Abort(int32_t voice) {
  std::lock_guard g(L().lock);
  if (auto* s = L().generator.get()) s->pcm.Stop(voice);
}

X68SOUND_EXPORT void X68Sound_Pcm8_SetVolume(int32_t voice, int32_t volume) {
  std::lock_guard g(L().lock);
  if (auto* s = L().generator.get()) s->pcm.SetVolume(voice, volume);
}

X68SOUND_EXPORT void X68Sound_Pcm8_SetPan(int32_t voice, int32_t pan) {
  std::lock_guard g(L().lock);
  if (auto* s = L().generator.get()) s->pcm.SetPan(voice, pan);
}

X68SOUND_EXPORT void X68Sound_Pcm8_Mix(int32_t* accumulator, int32_t frames) {
  if (accumulator == nullptr || frames <= 0) return;
  std::lock_guard g(L().lock);
  // Without a generator the accumulator stays as the caller left it.
  if (auto* s = L().generator.get()) s->pcm.Mix(accumulator, static_cast<size_t>(frames));
}

X68SOUND_EXPORT void X68Sound_SetPcmInterpolation(int32_t mode) {
  std::lock_guard g(L().lock);
  // Out of range modes go to the nearest valid one: -1 becomes 0 and 7 becomes 2.
  if (auto* s = L().generator.get()) s->pcm.SetInterpolation(std::clamp(mode, 0, 2));
}
