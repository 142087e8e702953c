// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/AudioLibraryLog.h"

#include <alsa/asoundlib.h>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/devices/JackLibrary.h"
#include "util/SystemLibrary.h"
#include "util/TermLog.h"

namespace hibiki {
namespace {

// ALSA is loaded with PortAudio, which plays through it; of its own entry points
// only the error handler and the error texts are used here.
// clang-format off
#define HIBIKI_ALSA_ENTRIES(X) \
  X(snd_lib_error_set_handler) \
  X(snd_strerror)
// clang-format on

struct TAlsaLibrary {
  // Sends the messages of ALSA and JACK to TermLog through two handlers that
  // RouteAudioLibraryMessages installs once per process. The entry list is expanded here and again
  // in LoadAlsa, so a new ALSA function is added in the list alone. A library that cannot be
  // loaded is skipped without affecting the other.
  HIBIKI_ALSA_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};

const TAlsaLibrary* LoadAlsa() {
  // The static local loads the library once, even with several threads arriving together, and
  // keeps the result for later calls.
  static const auto loaded = [] {
    auto l = LoadSystemLibrary<TAlsaLibrary>(
        HIBIKI_SONAME_ALSA, [](SystemLibrary& lib, TAlsaLibrary& t) {
          return HIBIKI_ALSA_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
        });
    return l;
  }();
  return loaded.Get();
}

void AlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  // Longer messages are cut to 511 characters plus the terminator.
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::string entry = std::string(function != nullptr ? function : "") + ": " + text;
  // LoadAlsa needs no null check here, because this handler is installed only after it has
  // succeeded.
  if (err != 0) entry += std::string(" (") + LoadAlsa()->snd_strerror(err) + ")";
  if (file != nullptr) entry += " [" + std::string(file) + ":" + std::to_string(line) + "]";
  TermLog("ALSA", entry);
}

void JackError(const char* text) { TermLog("JACK", text != nullptr ? text : ""); }

}  // namespace

void RouteAudioLibraryMessages() {
  static std::once_flag once;
  // A thread that arrives during the first call waits until the handlers are in place.
  std::call_once(once, [] {
    if (const TAlsaLibrary* alsa = LoadAlsa()) alsa->snd_lib_error_set_handler(&AlsaError);
    if (const TJackLibrary* jack = LoadJack()) {
      jack->jack_set_error_function(&JackError);
      jack->jack_set_info_function(&JackError);
    }
  });
}

}  // namespace hibiki
