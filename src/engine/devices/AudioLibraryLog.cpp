// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/AudioLibraryLog.h"

#include <alsa/asoundlib.h>
#include <cstdarg>
#include <cstdio>
#include <jack/jack.h>
#include <mutex>
#include <string>

#include "util/TermLog.h"

namespace hibiki {
namespace {

void AlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::string entry = std::string(function != nullptr ? function : "") + ": " + text;
  if (err != 0) entry += std::string(" (") + snd_strerror(err) + ")";
  if (file != nullptr) entry += " [" + std::string(file) + ":" + std::to_string(line) + "]";
  TermLog("ALSA", entry);
}

void JackError(const char* text) { TermLog("JACK", text != nullptr ? text : ""); }

}  // namespace

void RouteAudioLibraryMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    snd_lib_error_set_handler(&AlsaError);
    jack_set_error_function(&JackError);
    jack_set_info_function(&JackError);
  });
}

}  // namespace hibiki
