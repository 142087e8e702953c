// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/LibraryAdapter.h"

#include <cstring>

#include "drivers/PluginFolder.h"
#include "util/UiHost.h"

namespace hibiki {

// Puts locking and a readiness check between the callers and a driver library loaded at run time.
// Most public calls take lock_, test ready_ and pass on to a virtual hook, so the hooks need do
// neither. Open decides ready_ and CloseLocked clears it. Poll and StartFadeout also write the
// TPlayStatus that the context shares. An offset kept by SetTempo reaches the library again at
// each Render and falls back to 0 at the next Open.
bool TLibraryAdapter::Open(int32_t rate) {
  RWLock::WriteGuard guard(lock_);
  CloseLocked();
  rate_ = rate;
  tempo_ = 0;
  if (!library_.Load(PluginPath(libraryFileName_))) return false;
  // The order matters: BindEntries runs only after CheckVersion accepted the library, so it can
  // build on what that hook set up.
  if (!CheckVersion() || !BindEntries()) {
    CloseLocked();
    return false;
  }
  ready_ = StartLibrary(rate);
  return ready_;
}

void TLibraryAdapter::Close() {
  RWLock::WriteGuard guard(lock_);
  CloseLocked();
}

void TLibraryAdapter::CloseLocked() {
  // The hook runs first because its entry points are gone after Unload, and ready_ falls last so
  // that the hook can still ask Ready().
  if (library_.IsLoaded()) CloseLibrary();
  library_.Unload();
  ready_ = false;
}

void TLibraryAdapter::ApplySettings() {
  RWLock::WriteGuard guard(lock_);
  if (ready_) PushSettings();
}

bool TLibraryAdapter::LoadAndPlay() {
  RWLock::WriteGuard guard(lock_);
  return ready_ && LoadSong();
}

void TLibraryAdapter::Render(int16_t* buffer, int32_t frames, int32_t volume) {
  if (frames <= 0) return;
  RWLock::WriteGuard guard(lock_);
  if (!ready_) {
    // A frame is two 16-bit samples, 4 bytes: 512 frames clear 2048 bytes.
    std::memset(buffer, 0, static_cast<size_t>(frames) * 4);
    return;
  }
  // The library may have moved its tempo (a new song, a seek): every block
  // starts at the one asked for.
  ApplyTempo(tempo_);
  RenderFrames(buffer, frames, volume);
}

void TLibraryAdapter::RenderFrames(int16_t* buffer, int32_t frames, int32_t /*volume*/) {
  std::memset(buffer, 0, static_cast<size_t>(frames) * 4);
}

void TLibraryAdapter::Poll() {
  RWLock::WriteGuard guard(lock_);
  TPlayStatus& status = Context().Status();
  // Stopped holds once set: later polls end here without asking the library.
  if (status.Stopped || !ready_) {
    status.LoopCount = 0;
    status.FadeStarted = false;
    status.Stopped = true;
    return;
  }
  PollLibrary(status);
}

void TLibraryAdapter::PollLibrary(TPlayStatus& status) {
  // Nothing plays through this library: the song is over at once.
  status.LoopCount = 0;
  status.FadeStarted = false;
  status.Stopped = true;
}

void TLibraryAdapter::StartFadeout() {
  RWLock::WriteGuard guard(lock_);
  TPlayStatus& status = Context().Status();
  // A second request during a fade is dropped, so the fade does not start over.
  if (status.FadeStarted || !ready_) return;
  status.FadeStarted = true;
  FadeLibrary();
}

void TLibraryAdapter::Stop() {
  RWLock::WriteGuard guard(lock_);
  if (ready_) StopSong();
}

void TLibraryAdapter::Seek(int32_t position) {
  RWLock::WriteGuard guard(lock_);
  if (ready_) SeekSong(position);
}

void TLibraryAdapter::SetChannelMute(int channel, bool muted) {
  RWLock::WriteGuard guard(lock_);
  if (ready_) MuteChannel(channel, muted);
}

void TLibraryAdapter::SetTempo(int32_t offset) {
  RWLock::WriteGuard guard(lock_);
  tempo_ = offset;
  if (ready_) ApplyTempo(offset);
}

void TLibraryAdapter::GetTrackInfo(TVisual& visual) {
  RWLock::ReadGuard guard(lock_);
  if (ready_) TrackInfo(visual);
}

void TLibraryAdapter::GetSongInfo(TVisual& visual) {
  RWLock::ReadGuard guard(lock_);
  if (ready_) SongInfo(visual);
}

int32_t TLibraryAdapter::GetPosition() {
  RWLock::ReadGuard guard(lock_);
  return ready_ ? Position() : 0;
}

int32_t TLibraryAdapter::GetLength() {
  RWLock::ReadGuard guard(lock_);
  return ready_ ? Length() : 0;
}

int32_t TLibraryAdapter::GetLengthMs() {
  RWLock::ReadGuard guard(lock_);
  // Not ready gives kUnknownLength here, where GetLength gives 0.
  return ready_ ? LengthMs() : kUnknownLength;
}

int32_t TLibraryAdapter::GetLoopLengthMs() {
  RWLock::ReadGuard guard(lock_);
  return ready_ ? LoopLengthMs() : kUnknownLength;
}

std::string TLibraryAdapter::GetComposer() {
  RWLock::ReadGuard guard(lock_);
  return ready_ ? Composer() : std::string();
}

std::string TLibraryAdapter::GetCredits() {
  RWLock::ReadGuard guard(lock_);
  // No ready_ test: the hook itself must cope with a library that is not open.
  return Credits();
}

void TLibraryAdapter::ShowMessage(const std::string& text, const std::string& caption) {
  if (IUiHost* host = Context().UiHost()) host->ShowMessage(text, caption);
}

void TLibraryAdapter::ShowInformation(const std::string& text) {
  if (IUiHost* host = Context().UiHost()) host->ShowInformation(text);
}

}  // namespace hibiki
