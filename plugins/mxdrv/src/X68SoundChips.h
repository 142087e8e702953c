// SPDX-License-Identifier: GPL-3.0-or-later
// The MDX engine's sound generator in the X68Sound library: loaded from the
// folder of this library and bound by entry-point name.
#pragma once

#include <cstdint>
#include <memory>

#include "abi/X68SoundEntryPoints.h"
#include "mdx/SoundChips.h"

namespace hibiki::mxdrv {

// Owns one loaded and started X68Sound from Open until destruction. Every object has a complete
// set of entry points, so the methods call them without null checks.
class X68SoundChips final : public mdx::SoundChips {
 public:
  // Loads and starts X68Sound; null with the error code of MXDRV_Start.
  static std::unique_ptr<X68SoundChips> Open(int32_t rate, int32_t* error);
  ~X68SoundChips() override;
  // A copy would free and unload the same library a second time.
  X68SoundChips(const X68SoundChips&) = delete;
  X68SoundChips& operator=(const X68SoundChips&) = delete;

  void WriteOpm(uint8_t reg, uint8_t value) override;
  void PcmPlay(int voice, const uint8_t* data, size_t bytes, mdx::SampleFormat fmt, int rate,
               int volume, int pan) override;
  void PcmStop(int voice) override;
  void PcmVolume(int voice, int volume) override;
  void PcmPan(int voice, int pan) override;
  void Reset() override;
  void SetPcmInterpolation(int mode) override;
  void GenerateFm(int16_t* stereo, size_t frames) override;
  void MixPcm(int32_t* stereo, size_t frames) override;

 private:
  // The pointer types are taken from the declarations in the entry point header, so a changed
  // signature there shows up when the calls are compiled. The compiler cannot check the loaded
  // library itself, because dlsym finds functions by name alone.
  struct Entry {
    decltype(&X68Sound_Start) Start = nullptr;
    decltype(&X68Sound_Free) Free = nullptr;
    decltype(&X68Sound_Reset) Reset = nullptr;
    decltype(&X68Sound_OpmReg) OpmReg = nullptr;
    decltype(&X68Sound_OpmPoke) OpmPoke = nullptr;
    decltype(&X68Sound_OpmGetPcm) OpmGetPcm = nullptr;
    decltype(&X68Sound_Pcm8_Out) Pcm8Out = nullptr;
    decltype(&X68Sound_Pcm8_Abort) Pcm8Abort = nullptr;
    decltype(&X68Sound_Pcm8_SetVolume) Pcm8SetVolume = nullptr;
    decltype(&X68Sound_Pcm8_SetPan) Pcm8SetPan = nullptr;
    decltype(&X68Sound_Pcm8_Mix) Pcm8Mix = nullptr;
    decltype(&X68Sound_SetPcmInterpolation) SetPcmInterpolation = nullptr;
  };
  // Takes over the handle. Private, so that Open, with its checks, is the only way in.
  X68SoundChips(void* handle, const Entry& entry) : handle_(handle), e_(entry) {}

  // From dlopen; it must stay open as long as the pointers in e_ are used.
  void* handle_;
  Entry e_;
};

}  // namespace hibiki::mxdrv
