// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/PortAudioLibrary.h"

#include <cstdlib>

namespace hibiki {
namespace {

// Binds PortAudio's entry points once, in a function-local static that the accessors below share,
// so a failed load is kept with its error text and not retried. LoadPortAudio answers failure with
// null, PortAudio by aborting the process.
const TLoadedLibrary<TPortAudioLibrary>& Loaded() {
  static const auto loaded = LoadSystemLibrary<TPortAudioLibrary>(
      HIBIKI_SONAME_PORTAUDIO, [](SystemLibrary& lib, TPortAudioLibrary& t) {
        return HIBIKI_PORTAUDIO_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
      });
  return loaded;
}

}  // namespace

const TPortAudioLibrary* LoadPortAudio() { return Loaded().Get(); }

std::string PortAudioLibraryError() { return Loaded().Error(); }

const TPortAudioLibrary& PortAudio() {
  const TPortAudioLibrary* pa = LoadPortAudio();
  // Only reached after a session has loaded it.
  if (pa == nullptr) std::abort();
  return *pa;
}

}  // namespace hibiki
