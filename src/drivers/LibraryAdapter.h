// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every adapter over an outside driver library. Its public calls are
// the contract's operations and do what every adapter does alike:
//
// - take the adapter lock (below the output lock): the write side for anything
//   that changes the library, the read side for the getters;
// - open: load the library from the plugin folder, check its version, bind its
//   entry points and start it at the native rate; the adapter is ready only when
//   all of that succeeded, and a library that fails any step is closed again;
// - do nothing (or give silence, 0, no fields) while the adapter is not ready;
// - the opening of Poll: a stopped song or an adapter that is not ready leaves
//   the status stopped with no loops and no fade;
// - the fade-out flag, set once before the library is told;
// - the tempo, kept and given to the library again before every block;
// - close: let the library free what it holds, unload it, not ready.
//
// Each adapter supplies the hooks below for what its library does differently;
// every hook runs with the adapter lock held and, except the opening ones, only
// while the adapter is ready. The defaults are those of a library that is bound
// but plays nothing: silence, and a song that is over at once.

#include <cstdint>
#include <string>

#include "drivers/DriverAdapter.h"
#include "util/LibraryLoader.h"
#include "util/RWLock.h"

namespace hibiki {

class TLibraryAdapter : public TDriverAdapter {
 public:
  // libraryFileName: the file in the plugin folder ("Kagura.so").
  TLibraryAdapter(IDriverContext& context, const char* libraryFileName)
      : TDriverAdapter(context), libraryFileName_(libraryFileName) {}
  // Derived adapters call Close in their own destructor, while their hooks exist.
  ~TLibraryAdapter() override = default;

  bool Open(int32_t rate) final;
  void Close() final;
  void ApplySettings() final;
  bool LoadAndPlay() final;
  void Render(int16_t* buffer, int32_t frames, int32_t volume) final;
  void Poll() final;
  void StartFadeout() final;
  void Stop() final;
  void Seek(int32_t position) final;
  void SetChannelMute(int channel, bool muted) final;
  void SetTempo(int32_t offset) final;
  void GetTrackInfo(TVisual& visual) final;
  void GetSongInfo(TVisual& visual) final;
  int32_t GetPosition() final;
  int32_t GetLength() final;
  int32_t GetLengthMs() final;
  int32_t GetLoopLengthMs() final;
  std::string GetCredits() final;
  std::string GetComposer() final;

 protected:
  // ---- Opening (the library is loaded; the adapter is not ready yet) ----
  // Reads the library's version and refuses one outside the accepted window
  // (with the adapter's own message, if it has one).
  virtual bool CheckVersion() { return true; }
  // Binds every entry point the adapter calls; false refuses the library.
  virtual bool BindEntries() { return true; }
  // Initialises the library at the native rate; true makes the adapter ready.
  virtual bool StartLibrary(int32_t /*rate*/) { return true; }
  // Before the library is unloaded (also after a failed opening): let it free
  // what it holds. Ready() still tells whether it had started.
  virtual void CloseLibrary() {}

  // ---- Playing (only while ready) ----
  virtual void PushSettings() {}
  virtual bool LoadSong() { return false; }
  // frames > 0.
  virtual void RenderFrames(int16_t* buffer, int32_t frames, int32_t volume);
  // The song plays: update the loop count and the end of the song.
  virtual void PollLibrary(TPlayStatus& status);
  // The fade-out flag is already set; tell the library (default: it fades by itself).
  virtual void FadeLibrary() {}
  virtual void StopSong() {}
  virtual void SeekSong(int32_t /*position*/) {}
  virtual void MuteChannel(int /*channel*/, bool /*muted*/) {}
  virtual void ApplyTempo(int32_t /*offset*/) {}
  virtual void TrackInfo(TVisual& /*visual*/) {}
  virtual void SongInfo(TVisual& /*visual*/) {}
  virtual int32_t Position() { return 0; }
  virtual int32_t Length() { return 0; }
  // The length and the loop's length in milliseconds, kUnknownLength when the
  // library does not tell (by default Length() counts milliseconds already).
  virtual int32_t LengthMs() { return Length(); }
  virtual int32_t LoopLengthMs() { return kUnknownLength; }
  // Also asked while not ready (the about window).
  virtual std::string Credits() { return {}; }
  // The loaded song's composer (see GetComposer).
  virtual std::string Composer() { return {}; }

  bool Ready() const { return ready_; }
  int32_t Rate() const { return rate_; }
  int32_t Tempo() const { return tempo_; }
  LibraryLoader& Library() { return library_; }
  // For the adapter's own calls outside the contract (title reading).
  RWLock& AdapterLock() { return lock_; }
  // Shows a message box when a UI host is attached.
  void ShowMessage(const std::string& text, const std::string& caption);
  // Shows a text on the information line when a UI host is attached.
  void ShowInformation(const std::string& text);

 private:
  void CloseLocked();

  const char* libraryFileName_;
  RWLock lock_;
  LibraryLoader library_;
  bool ready_ = false;
  int32_t rate_ = 0;
  int32_t tempo_ = 0;
};

}  // namespace hibiki
