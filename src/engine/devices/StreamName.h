// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sound server shows for the streaming device's stream: the program's
// name, and the playing song as the stream's media name. PipeWire's ALSA plug-in
// reads the stream's properties from the environment variable PIPEWIRE_ALSA
// when a stream is opened, so the streaming device opens its stream again when
// the song changes (PortAudio cannot rename an open stream). PulseAudio's ALSA
// plug-in names every stream "ALSA Playback" and takes only the application's
// properties from the environment.

#include <string>

namespace hibiki {

inline constexpr const char* kStreamPropertiesVariable = "PIPEWIRE_ALSA";
// The media name while no song names the stream.
inline constexpr const char* kStreamDefaultMediaName = "Hibiki";

// The value of PIPEWIRE_ALSA for a stream of the given media name (UTF-8): the
// name is a quoted string in which quotes and backslashes are escaped and
// control characters dropped, cut to at most kStreamMediaNameMaxBytes on a
// character boundary, so no song title can add or change a property.
inline constexpr size_t kStreamMediaNameMaxBytes = 200;
std::string StreamProperties(const std::string& mediaName);

// Whether a PIPEWIRE_ALSA value is one the program wrote (a value the user set
// is never replaced).
bool IsOwnStreamProperties(const char* value);

}  // namespace hibiki
