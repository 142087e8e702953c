// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PortAudio library as the output devices use it: a counted session that
// keeps the library initialised while any device needs it, and lookups of the
// host APIs the devices play through (ALSA for streaming, JACK for low latency).

#include <string>
#include <vector>

#include "engine/devices/StreamOutputs.h"

namespace hibiki {

// While at least one session lives, PortAudio is initialised. The library lists
// its devices when it is initialised, so a device list is current as of the
// first session of a run of overlapping sessions.
class PaSession {
 public:
  PaSession();
  ~PaSession();
  PaSession(const PaSession&) = delete;
  PaSession& operator=(const PaSession&) = delete;

  bool Ok() const { return error_ == 0; }
  int Error() const { return error_; }

 private:
  int error_ = 0;
};

// PortAudio's text for an error code.
std::string PaErrorText(int error);

// Default output device of the host API with the given PaHostApiTypeId, or -1
// (paNoDevice) when that host API is missing or has no output device.
int PaDefaultOutputOf(int hostApiType);

// The host API index of PortAudio's default host API, -1 when none.
int PaDefaultHostApiType();

// The media name of the streams opened from now on (see StreamName.h); a stream
// name the user set in the environment is kept.
void NameStreamMedia(const std::string& mediaName);

// The streaming outputs of the running session (see ListStreamOutputs).
std::vector<TStreamOutput> PaStreamOutputs();

}  // namespace hibiki
