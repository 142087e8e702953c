#pragma once
// Common part of an adapter whose driver library is bound but whose playback is
// not wired yet: the library binding, the adapter lock and the contract's
// operations as safe no-ops (silence, nothing loaded). Each adapter names its
// library and its version check.

#include <cstdint>
#include <cstring>
#include <string>

#include "drivers/DriverAdapter.h"
#include "util/LibraryLoader.h"
#include "util/RWLock.h"

namespace hibiki {

class TLibraryAdapter : public TDriverAdapter {
 public:
  explicit TLibraryAdapter(IDriverContext& context) : TDriverAdapter(context) {}
  ~TLibraryAdapter() override { Unload(); }

  void Close() override { Unload(); }
  void ApplySettings() override {}
  bool LoadAndPlay() override { return false; }
  void Render(int16_t* buffer, int32_t frames, int32_t /*volume*/) override {
    std::memset(buffer, 0, static_cast<size_t>(frames) * 4);
  }
  void Poll() override {
    RWLock::WriteGuard guard(lock_);
    TPlayStatus& status = Context().Status();
    // Nothing plays through this adapter yet: the song is over at once.
    status.LoopCount = 0;
    status.FadeStarted = false;
    status.Stopped = true;
  }
  void StartFadeout() override {
    RWLock::WriteGuard guard(lock_);
    TPlayStatus& status = Context().Status();
    if (!status.FadeStarted) status.FadeStarted = true;
  }
  void Stop() override {}
  void Seek(int32_t /*position*/) override {}
  void SetChannelMute(int /*channel*/, bool /*muted*/) override {}
  void SetTempo(int32_t offset) override {
    RWLock::WriteGuard guard(lock_);
    tempo_ = offset;
  }
  void GetTrackInfo(TVisual& /*visual*/) override {}
  void GetSongInfo(TVisual& /*visual*/) override {}
  int32_t GetPosition() override { return 0; }
  int32_t GetLength() override { return 0; }

 protected:
  // Loads the library from the plugin folder; false when it is absent.
  bool LoadLibrary(const char* fileName, int32_t rate);
  // Shows a message when a UI host is attached.
  void ShowMessage(const std::string& text, const std::string& caption);

  RWLock lock_;
  LibraryLoader library_;
  int32_t rate_ = 0;
  int32_t tempo_ = 0;

 private:
  void Unload() {
    RWLock::WriteGuard guard(lock_);
    library_.Unload();
  }
};

}  // namespace hibiki
