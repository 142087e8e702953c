// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the playback engine needs from the main window: the two hold-off flags,
// whether the display is seen at all, the next-song chain and the refresh of
// its play-state and output displays. The window program implements it over its
// main window; tests and hibiki-cli use TPlayerWindowFlags.

#include <atomic>
#include <functional>
#include <utility>

namespace hibiki {

class IPlayerWindow {
 public:
  virtual ~IPlayerWindow() = default;

  // Read from the render thread.
  virtual bool PlayStarting() const = 0;     // a play request is in progress
  virtual bool ModalDialogOpen() const = 0;  // a modal dialog or a conversion run is open
  virtual bool ApplicationActive() const = 0;
  virtual bool WindowVisible() const = 0;

  // Called on the UI thread after a rendered block ended the song.
  virtual void NextTimerFromPCMOut() = 0;
  // Called on the UI thread: redraw the play-state buttons.
  virtual void RefreshPlayState() = 0;
  // Called on the UI thread when the configured device kind or rate changed.
  virtual void OutputSettingsChanged(int kind, int rate) = 0;
};

// Plain flags and callbacks; safe to set from any thread.
class TPlayerWindowFlags : public IPlayerWindow {
 public:
  std::atomic<bool> playStarting{false};
  std::atomic<bool> modalDialogOpen{false};
  std::atomic<bool> applicationActive{true};
  std::atomic<bool> windowVisible{true};

  void SetOnNextSong(std::function<void()> fn) { onNextSong_ = std::move(fn); }

  bool PlayStarting() const override { return playStarting; }
  bool ModalDialogOpen() const override { return modalDialogOpen; }
  bool ApplicationActive() const override { return applicationActive; }
  bool WindowVisible() const override { return windowVisible; }
  void NextTimerFromPCMOut() override {
    ++nextSongSignals;
    if (onNextSong_) onNextSong_();
  }
  void RefreshPlayState() override {}
  void OutputSettingsChanged(int kind, int rate) override {
    outputKind = kind;
    outputRate = rate;
  }

  std::atomic<int> nextSongSignals{0};
  std::atomic<int> outputKind{-1};
  std::atomic<int> outputRate{0};

 private:
  std::function<void()> onNextSong_;
};

}  // namespace hibiki
