// SPDX-License-Identifier: GPL-3.0-or-later
#include "X68SoundChips.h"

#include <algorithm>
#include <climits>
#include <dlfcn.h>
#include <string>

#include "abi/MxdrvEntryPoints.h"

namespace hibiki::mxdrv {
namespace {

// X68Sound sits beside this library; never on the search path or in the
// working folder.
std::string X68SoundPath() {
  Dl_info info{};
  // Asks the loader which module holds this very function, so the path found is that of this
  // library and not of the program that loaded it.
  if (dladdr(reinterpret_cast<void*>(&X68SoundPath), &info) == 0 || info.dli_fname == nullptr)
    return {};
  const std::string self = info.dli_fname;
  const auto slash = self.find_last_of('/');
  // Without a folder the result stays empty, and Open reports a load error instead of passing a
  // bare name that dlopen would look up on the search path.
  if (slash == std::string::npos) return {};
  return self.substr(0, slash + 1) + "X68Sound.so";
}

// Fn is deduced from the slot, so the cast takes the type declared in the header; only the name is
// checked at run time.
template <typename Fn>
bool Bind(void* handle, const char* name, Fn& slot) {
  slot = reinterpret_cast<Fn>(dlsym(handle, name));
  return slot != nullptr;
}

int32_t Format(mdx::SampleFormat f) {
  switch (f) {
    case mdx::SampleFormat::Pcm16: return 1;
    case mdx::SampleFormat::Pcm8: return 2;
    default: return 0;
  }
}

}  // namespace

std::unique_ptr<X68SoundChips> X68SoundChips::Open(int32_t rate, int32_t* error) {
  const std::string path = X68SoundPath();
  // RTLD_NOW makes an unresolved symbol fail here rather than in a later call.
  void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    *error = kErrorX68SoundLoad;
    return nullptr;
  }
  Entry e;
  // Bind stands left of && so that it runs even after a failure; ok stays false once one name is
  // missing.
  bool ok = Bind(handle, "X68Sound_Start", e.Start);
  ok = Bind(handle, "X68Sound_Free", e.Free) && ok;
  ok = Bind(handle, "X68Sound_Reset", e.Reset) && ok;
  ok = Bind(handle, "X68Sound_OpmReg", e.OpmReg) && ok;
  ok = Bind(handle, "X68Sound_OpmPoke", e.OpmPoke) && ok;
  ok = Bind(handle, "X68Sound_OpmGetPcm", e.OpmGetPcm) && ok;
  ok = Bind(handle, "X68Sound_Pcm8_Out", e.Pcm8Out) && ok;
  ok = Bind(handle, "X68Sound_Pcm8_Abort", e.Pcm8Abort) && ok;
  ok = Bind(handle, "X68Sound_Pcm8_SetVolume", e.Pcm8SetVolume) && ok;
  ok = Bind(handle, "X68Sound_Pcm8_SetPan", e.Pcm8SetPan) && ok;
  ok = Bind(handle, "X68Sound_Pcm8_Mix", e.Pcm8Mix) && ok;
  ok = Bind(handle, "X68Sound_SetPcmInterpolation", e.SetPcmInterpolation) && ok;
  if (!ok) {
    dlclose(handle);
    *error = kErrorX68SoundApi;
    return nullptr;
  }
  // A non-zero start code goes to the caller unchanged.
  if (const int32_t code = e.Start(rate); code != 0) {
    dlclose(handle);
    *error = code;
    return nullptr;
  }
  *error = 0;
  // From here the object owns the handle; the constructor is private, which rules out make_unique.
  return std::unique_ptr<X68SoundChips>(new X68SoundChips(handle, e));
}

// Free lives in the loaded library, so it has to run before dlclose unmaps it.
X68SoundChips::~X68SoundChips() {
  e_.Free();
  dlclose(handle_);
}

// The register is selected first; the value then goes to the selected one.
void X68SoundChips::WriteOpm(uint8_t reg, uint8_t value) {
  e_.OpmReg(reg);
  e_.OpmPoke(value);
}

void X68SoundChips::PcmPlay(int voice, const uint8_t* data, size_t bytes, mdx::SampleFormat fmt,
                            int rate, int volume, int pan) {
  // Clamped before narrowing, as a size above INT32_MAX could turn negative.
  e_.Pcm8Out(voice, data, static_cast<int32_t>(std::min<size_t>(bytes, INT32_MAX)), Format(fmt),
             rate, volume, pan);
}

void X68SoundChips::PcmStop(int voice) { e_.Pcm8Abort(voice); }
void X68SoundChips::PcmVolume(int voice, int volume) { e_.Pcm8SetVolume(voice, volume); }
void X68SoundChips::PcmPan(int voice, int pan) { e_.Pcm8SetPan(voice, pan); }
void X68SoundChips::Reset() { e_.Reset(); }
void X68SoundChips::SetPcmInterpolation(int mode) { e_.SetPcmInterpolation(mode); }
void X68SoundChips::GenerateFm(int16_t* stereo, size_t frames) {
  e_.OpmGetPcm(stereo, static_cast<int32_t>(frames));
}
void X68SoundChips::MixPcm(int32_t* stereo, size_t frames) {
  e_.Pcm8Mix(stereo, static_cast<int32_t>(frames));
}

}  // namespace hibiki::mxdrv
