// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's play control: the play request of a listed file with its
// messages, the play toggle, stop, pause, back to the top, the fades, the next
// song by play mode, the loop maximum and the live volume, tempo and mutes.
// Runs on the UI thread; the window shows what changed through IPlayDisplay.

#include <cstdint>
#include <functional>
#include <string>

#include "files/FileListServices.h"
#include "play/PlayControl.h"

namespace hibiki {

class IUiHost;
class TCurrentFiles;
class TMainFileCtl;

// What the window draws again when play control changed it. Every call is optional.
class IPlayDisplay {
 public:
  virtual ~IPlayDisplay() = default;
  virtual void DriverModeChanged() {}
  // title: code page 932; escapeMode 0 plain, 1 X68000 escapes, 2 PC-98 escapes.
  virtual void TitleChanged(const std::string& /*title*/, int /*escapeMode*/) {}
  virtual void PlayStateChanged() {}
  virtual void LoopMaxChanged() {}
  virtual void VolumeChanged() {}
  virtual void TempoChanged() {}
  virtual void MutesChanged() {}
  // The redraw timer is paused while a song starts.
  virtual void SetRedrawEnabled(bool /*enabled*/) {}
  // A song started while the program is minimised (path and title UTF-8).
  virtual void SongStartedMinimised(const std::string& /*path*/, const std::string& /*title*/) {}
};

// The title drawn for a started song (code page 932) and how escapes in it are read.
struct TSongTitle {
  std::string Text;
  int EscapeMode = 0;
};
TSongTitle SongTitleForDisplay(const TgFileInfo& info, bool useEsc, bool ankToHalf);

class TMainPlayer final : public IFilePlayer {
 public:
  static constexpr const char* kNoSupportText = "no support format";
  static constexpr int32_t kVolumeStep = 128;
  static constexpr int32_t kTempoStep = 16;

  TMainPlayer(IUiHost& host, TPlayerWindowFlags& window, IPlayDisplay& display);
  ~TMainPlayer() override;
  TMainPlayer(const TMainPlayer&) = delete;
  TMainPlayer& operator=(const TMainPlayer&) = delete;

  // The listing whose rows NextPlay walks and whose paths it opens.
  void SetFileList(TMainFileCtl* list, TCurrentFiles* files);
  // Whether the program is closing (everything here then does nothing).
  void SetClosing(bool closing) { closing_ = closing; }
  bool Closing() const { return closing_; }
  // Whether the program is minimised (a started song shows the tool tip).
  void SetMinimised(std::function<bool()> minimised) { minimised_ = std::move(minimised); }
  // The tick Random draws from (default: the UI host's milliseconds).
  void SetTickSource(std::function<uint32_t()> tick) { tick_ = std::move(tick); }

  // IFilePlayer: the play request of a virtual file path.
  void PlayFile(const std::string& path) override;
  std::string PlayingPath() const override;

  void TogglePlay();
  void Stop();
  void Pause();
  void SeekTop();
  void Seek(int32_t position);
  void Fadeout();
  void FadeoutStop();
  // -1 previous row, +1 next row, 0 by the play mode (also the end of a song).
  void NextPlay(int32_t direction);
  // The end-of-song timer's tick.
  void SongEnded() { NextPlay(0); }
  void SetPlayMode(int32_t mode);
  int32_t PlayMode() const;
  void ChangeLoopMax(int32_t delta);

  void VolumeStep(int32_t direction);
  // The volume bar: sets the current volume and the stored TotalVolume.
  void SetVolumeAndSetting(int32_t volume);
  void SetTempo(int32_t shift);
  // TempoUP/TempoDown: +16 or -16 unless already there.
  void TempoKey(int32_t direction);
  void ToggleMute(int channel);
  void ToggleMuteAll();
  void SetMuteAll(bool muted);
  // Middle click: a muted channel alone is heard, else it alone is muted.
  void SoloChannel(int channel);

  TPlayControl& Control() { return control_; }
  const TgFileInfo& FileInfo() const { return control_.FileInfo(); }
  const TSongTitle& Title() const { return title_; }

 private:
  IUiHost& host_;
  TPlayerWindowFlags& window_;
  IPlayDisplay& display_;
  TPlayControl control_;
  TMainFileCtl* list_ = nullptr;
  TCurrentFiles* files_ = nullptr;
  bool closing_ = false;
  std::function<bool()> minimised_;
  std::function<uint32_t()> tick_;
  std::string playingPath_;
  TSongTitle title_;
};

}  // namespace hibiki
