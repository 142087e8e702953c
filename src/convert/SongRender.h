#pragma once
// Renders a song into a WAV file the way batch conversion does: the renderer
// pulls the samples itself, as fast as the driver makes them, with its own loop
// count, fade, volume, rate and blank times; leading silence is skipped. The
// output engine is held off meanwhile.

#include <cstdint>
#include <functional>
#include <string>

namespace hibiki {

class TPlayerWindowFlags;

struct TRenderOptions {
  int32_t rate = 44100;
  int32_t loops = 2;
  bool fade = true;
  int32_t volume = 1024;      // 1024 = unity, up to 16384
  int32_t headMs = 0;         // silence before the song
  int32_t tailMs = 0;         // silence after the song
  double maxSeconds = 0;      // 0 = no limit; cuts the song after that much audio
};

// Starts the song to render; false with the reason otherwise.
using TStartSong = std::function<bool(std::string& reason)>;

enum class TRenderResult {
  Written,  // the file holds the song
  Failed,   // the song could not be started or the file not written
  Silent,   // the song stayed silent to its end (or to the time limit)
};

// Starts the song with startSong and renders it to outPath. Unless the result is
// Written, reason says why and no file is left behind. window's modal flag holds
// the output engine off while rendering.
TRenderResult RenderSongToWav(const TStartSong& startSong, TPlayerWindowFlags& window,
                              const std::string& outPath, const TRenderOptions& options,
                              std::string& reason);

}  // namespace hibiki
