// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's UI-thread interface over Qt: timers are QTimers, posted work is a
// queued call on the application object, message boxes are Qt dialogs.

#include <QElapsedTimer>

#include <functional>
#include <string>

#include "util/UiHost.h"

class QWidget;

namespace hibiki::app {

class TQtUiHost final : public IUiHost {
 public:
  TQtUiHost();

  // The window that owns the message boxes (null: none).
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // Where the function bar's short messages go.
  void SetInformationSink(std::function<void(const std::string&)> sink) { info_ = std::move(sink); }
  // Message boxes go to the trace log instead of the screen (tests, no display).
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  std::unique_ptr<IUiTimer> CreateTimer(uint32_t intervalMs, bool oneShot,
                                        std::function<void()> onTick) override;
  void RunOnUiThread(std::function<void()> fn) override;
  void ShowMessage(const std::string& text, const std::string& caption) override;
  Confirm AskConfirmation(const std::string& text, const std::string& caption,
                          bool withCancel) override;
  bool InputBox(const std::string& caption, const std::string& prompt, std::string& value) override;
  void ShowInformation(const std::string& text) override;
  void SetClipboardText(const std::string& text, const std::string& html) override;
  std::string ClipboardText() override;
  bool ShowAsioSetup() override;
  bool EditParameters(const std::string& title, std::vector<TUiParameter>& params) override;
  uint64_t NowMs() const override;

 private:
  QWidget* owner_ = nullptr;
  std::function<void(const std::string&)> info_;
  bool quiet_ = false;
  QElapsedTimer clock_;
};

}  // namespace hibiki::app
