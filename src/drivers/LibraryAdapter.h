#pragma once
// Common part of an adapter whose driver library is bound but whose playback is
// not wired yet: the library binding, the adapter lock and the contract's
// operations as safe no-ops (silence, nothing loaded). Each adapter names its
// library and its version check.

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/PlayStatus.h"
#include "util/LibraryLoader.h"
#include "util/RWLock.h"

namespace hibiki {

struct TVisual;

class TLibraryAdapter {
 public:
  TLibraryAdapter() = default;
  ~TLibraryAdapter() { Close(); }
  TLibraryAdapter(const TLibraryAdapter&) = delete;
  TLibraryAdapter& operator=(const TLibraryAdapter&) = delete;

  void Close() {
    RWLock::WriteGuard guard(lock_);
    library_.Unload();
  }
  void ApplySettings(bool /*force*/ = false) {}
  bool LoadAndPlay() { return false; }
  void Render(int16_t* buffer, int32_t frames) {
    std::memset(buffer, 0, static_cast<size_t>(frames) * 4);
  }
  void Poll() {
    RWLock::WriteGuard guard(lock_);
    TPlayStatus& status = PlayStatus();
    // Nothing plays through this adapter yet: the song is over at once.
    status.LoopCount = 0;
    status.FadeStarted = false;
    status.Stopped = true;
  }
  void StartFadeout() {
    RWLock::WriteGuard guard(lock_);
    TPlayStatus& status = PlayStatus();
    if (!status.FadeStarted) status.FadeStarted = true;
  }
  void Stop() {}
  void Seek(int32_t /*position*/) {}
  void SetChannelMute(int /*channel*/, bool /*muted*/) {}
  void SetTempo(int32_t offset) {
    RWLock::WriteGuard guard(lock_);
    tempo_ = offset;
  }
  void GetTrackInfo(TVisual& /*visual*/) {}
  void GetSongInfo(TVisual& /*visual*/) {}
  int32_t GetPosition() { return 0; }
  int32_t GetLength() { return 0; }

 protected:
  // Loads the library from the plugin folder; false when it is absent.
  bool LoadLibrary(const char* fileName, int32_t rate);

  RWLock lock_;
  LibraryLoader library_;
  int32_t rate_ = 0;
  int32_t tempo_ = 0;
};

}  // namespace hibiki
