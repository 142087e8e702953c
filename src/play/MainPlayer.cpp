// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/MainPlayer.h"

#include <algorithm>

#include "engine/driver/SndDrv.h"
#include "files/CurrentFiles.h"
#include "files/FilePaths.h"
#include "files/MainFileCtl.h"
#include "play/PlayModes.h"
#include "util/Cp932Text.h"
#include "util/Settings.h"
#include "util/UiHost.h"

namespace hibiki {

// Carries out the window's play commands on the sd driver layer and then tells display_ what to
// redraw. PlayFile takes a virtual path, resolves it through list_, starts it with control_ and,
// on success, builds title_ with SongTitleForDisplay. NextPlay stops first, asks ChooseNextRow for
// a row and opens it through list_, so without SetFileList it only stops. The play mode and loop
// maximum live in MainINI and are published to the driver layer after each change.
TSongTitle SongTitleForDisplay(const TgFileInfo& info, bool useEsc, bool ankToHalf) {
  TSongTitle title;
  const DriverMode mode = info.GetDriverMode();
  if (!useEsc) {
    title.Text = info.DisplayTitle();
    return title;
  }
  std::string text = info.Title();
  // A mode with no driver row keeps EscapeMode 0 and the title field.
  if (const TDriverRow* row = FindDriverRow(mode)) {
    title.EscapeMode = row->titleEscapeMode;
    if (row->titleFromComment) text = info.Comment();
  }
  // ConvertX68Chars runs first and spaces are normalised in its result; narrowing comes last, so
  // it also sees the converted characters.
  text = NormalizeSpaces(ConvertX68Chars(text));
  if (ankToHalf) text = FullWidthToHalf(text);
  title.Text = text;
  return title;
}

TMainPlayer::TMainPlayer(IUiHost& host, TPlayerWindowFlags& window, IPlayDisplay& display)
    : host_(host), window_(window), display_(display), control_(window) {
  // Only the low 32 bits are kept, which is enough because ChooseNextRow just takes a remainder
  // from the tick.
  tick_ = [this] { return static_cast<uint32_t>(host_.NowMs()); };
}

TMainPlayer::~TMainPlayer() = default;

// Both pointers are borrowed, so they must stay valid until replaced here.
void TMainPlayer::SetFileList(TMainFileCtl* list, TCurrentFiles* files) {
  list_ = list;
  files_ = files;
}

void TMainPlayer::PlayFile(const std::string& path) {
  if (closing_) return;
  sdStop();
  // There is no return between here and the matching call at the end, so a failed start switches
  // redrawing on again too.
  display_.SetRedrawEnabled(false);
  // Online songs have no local path: the play request fetches them.
  const std::string real =
      list_ != nullptr && !IsOnlinePath(path) ? list_->GetTruePathFromVirtualPath(path) : path;
  std::string reason;
  // When the listing gives no real path, the requested one is tried as it stands.
  const bool ok = control_.PlayFile(real.empty() ? path : real, reason);
  display_.DriverModeChanged();
  if (ok) {
    // Keeps the virtual path as requested, not the real one handed to control_. A failed start
    // leaves this and title_ unchanged.
    playingPath_ = path;
    title_ = SongTitleForDisplay(control_.FileInfo(), MainINI.TitleText.UseESC,
                                 MainINI.TitleText.UseAnk2to1byte);
    display_.TitleChanged(title_.Text, title_.EscapeMode);
    if (minimised_ && minimised_()) display_.SongStartedMinimised(path, control_.TitleUtf8());
  } else if (control_.FileInfo().GetDriverMode() == dmUnknown) {
    host_.ShowInformation(kNoSupportText);
  } else if (IsOnlinePath(path) && !reason.empty()) {
    host_.ShowInformation(reason);  // an online song that could not be had: why
  }
  display_.PlayStateChanged();
  window_.playStarting = false;
  display_.SetRedrawEnabled(true);
}

// playingPath_ is not cleared on stop, so the driver state decides whether it still counts.
std::string TMainPlayer::PlayingPath() const {
  return sdIsStopped() ? std::string() : playingPath_;
}

void TMainPlayer::TogglePlay() {
  if (!sdIsStopped()) {
    sdPause();
  } else if (files_ != nullptr && list_ != nullptr && files_->PlayingRow() >= 0) {
    // Nothing is playing, so the listing's playing row is opened again, provided it is a file.
    const TFilesItem row = files_->GetRow(files_->PlayingRow());
    if (row.Kind == fkFile) list_->OpenPath(list_->CurrentPath() + row.Name, false);
  }
  display_.PlayStateChanged();
}

void TMainPlayer::Stop() {
  sdStop();
  display_.PlayStateChanged();
}

void TMainPlayer::Pause() {
  sdPause();
  display_.PlayStateChanged();
}

void TMainPlayer::SeekTop() {
  if (!sdIsStopped()) sdSeek(0);
}

void TMainPlayer::Seek(int32_t position) {
  if (!sdIsStopped()) sdSeek(std::max(position, 0));
}

void TMainPlayer::Fadeout() { sdFadeout(); }

void TMainPlayer::FadeoutStop() {
  if (!sdIsStopped()) sdFadeoutStop();
}

void TMainPlayer::NextPlay(int32_t direction) {
  if (closing_) return;
  // With this flag set the request ends in a stop, whatever the direction.
  if (PlayStatus().StopAfterFade) {
    sdStop();
    display_.PlayStateChanged();
    return;
  }
  sdStop();
  display_.PlayStateChanged();
  if (files_ == nullptr || list_ == nullptr) return;
  const int32_t target = ChooseNextRow(files_->Rows(), files_->PlayingRow(), PlayMode(), direction,
                                       tick_ ? tick_() : 0);
  // ChooseNextRow may answer -1 or one past the end: with 10 rows, row 9 in pmAll gives 10, and
  // playback ends here. Explicit steps can also land on a row that is not a file, hence the check
  // of Kind.
  if (target < 0 || target >= files_->RowCount()) return;
  const TFilesItem row = files_->GetRow(target);
  if (row.Kind != fkFile) return;
  list_->OpenPath(list_->CurrentPath() + row.Name, false);
}

void TMainPlayer::SetPlayMode(int32_t mode) {
  MainINI.SystemConfig.PlayMode = mode;
  sdPublishSettings();
  display_.PlayStateChanged();
}

int32_t TMainPlayer::PlayMode() const { return MainINI.SystemConfig.PlayMode; }

void TMainPlayer::ChangeLoopMax(int32_t delta) {
  MainINI.SystemConfig.LoopMax = ClampLoopMax(MainINI.SystemConfig.LoopMax + delta);
  sdPublishSettings();
  display_.LoopMaxChanged();
}

// Changes the live volume only; the stored TotalVolume is written by SetVolumeAndSetting.
void TMainPlayer::VolumeStep(int32_t direction) {
  sdSetTotalVolume(sdGetTotalVolume() + (direction < 0 ? -kVolumeStep : kVolumeStep));
  display_.VolumeChanged();
}

void TMainPlayer::SetVolumeAndSetting(int32_t volume) {
  sdSetTotalVolume(volume);
  // Reads the volume back, so the setting holds what the driver layer reports rather than the raw
  // argument.
  MainINI.SystemConfig.TotalVolume = sdGetTotalVolume();
  display_.VolumeChanged();
}

void TMainPlayer::SetTempo(int32_t shift) {
  sdSetTempo(std::clamp(shift, kTempoMin, kTempoMax));
  display_.TempoChanged();
}

void TMainPlayer::TempoKey(int32_t direction) {
  const int32_t target = direction < 0 ? -kTempoStep : kTempoStep;
  if (sdGetTempo() != target) SetTempo(target);
}

void TMainPlayer::ToggleMute(int channel) {
  sdToggleMute(channel);
  display_.MutesChanged();
}

void TMainPlayer::ToggleMuteAll() {
  sdToggleMuteAll();
  display_.MutesChanged();
}

void TMainPlayer::SetMuteAll(bool muted) {
  sdSetMuteAll(muted);
  display_.MutesChanged();
}

void TMainPlayer::SoloChannel(int channel) {
  // The channel's state must be read before sdSetMuteAll overwrites it. If channel 3 is muted, all
  // are muted and 3 is opened; if it is audible, all are opened and 3 is muted.
  const bool muted = sdGetMute(channel);
  sdSetMuteAll(muted);
  sdSetMute(channel, !muted);
  display_.MutesChanged();
}

}  // namespace hibiki
