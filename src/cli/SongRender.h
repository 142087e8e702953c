#pragma once
// Renders the current song into a WAV file the way batch conversion does: the
// renderer pulls the samples itself, as fast as the driver makes them, with its
// own loop count, fade, volume, rate and blank times; leading silence is
// skipped.

#include <cstdint>
#include <string>

namespace hibiki::cli {

class CliSession;

struct RenderOptions {
  int32_t rate = 44100;
  int32_t loops = 2;
  bool fade = true;
  int32_t volume = 1024;      // 1024 = unity, up to 16384
  int32_t headMs = 0;         // silence before the song
  int32_t tailMs = 0;         // silence after the song
  double maxSeconds = 0;      // 0 = no limit; cuts the song after that much audio
};

// Renders the song file to outPath; false with the reason otherwise.
bool RenderSong(CliSession& session, const std::string& songPath, const std::string& outPath,
                const RenderOptions& options, std::string& reason);

}  // namespace hibiki::cli
