// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PortAudio's entry points, bound at run time: only a command that opens the
// streaming device loads the library (and with it ALSA and JACK).

#include <pa_jack.h>
#include <portaudio.h>
#include <string>

#include "util/SystemLibrary.h"

// clang-format off
#define HIBIKI_PORTAUDIO_ENTRIES(X) \
  X(Pa_Initialize) \
  X(Pa_Terminate) \
  X(Pa_GetErrorText) \
  X(Pa_GetHostApiCount) \
  X(Pa_GetDefaultHostApi) \
  X(Pa_GetHostApiInfo) \
  X(Pa_HostApiTypeIdToHostApiIndex) \
  X(Pa_HostApiDeviceIndexToDeviceIndex) \
  X(Pa_GetDeviceCount) \
  X(Pa_GetDefaultOutputDevice) \
  X(Pa_GetDeviceInfo) \
  X(Pa_IsFormatSupported) \
  X(Pa_OpenStream) \
  X(Pa_CloseStream) \
  X(Pa_SetStreamFinishedCallback) \
  X(Pa_StartStream) \
  X(Pa_StopStream) \
  X(Pa_AbortStream) \
  X(Pa_IsStreamStopped) \
  X(Pa_IsStreamActive) \
  X(Pa_GetStreamInfo) \
  X(Pa_GetStreamTime) \
  X(PaJack_SetClientName)
// clang-format on

namespace hibiki {

struct TPortAudioLibrary {
  HIBIKI_PORTAUDIO_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};

// The library, loaded by the first call; nullptr when it cannot be loaded, and
// then PortAudioLibraryError() says why.
const TPortAudioLibrary* LoadPortAudio();
std::string PortAudioLibraryError();

// The loaded library, for code that runs inside a live PaSession (which has
// loaded it).
const TPortAudioLibrary& PortAudio();

}  // namespace hibiki
