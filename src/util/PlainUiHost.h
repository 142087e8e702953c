// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// IUiHost without a window toolkit, for tests and hibiki-cli. The thread that
// calls RunFor/RunUntil/ProcessPending acts as the UI thread: posted functions
// and due timers run there. Message boxes print to stderr (unless quiet) and are
// recorded; confirmations give a preset answer; input boxes keep their default.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "util/UiHost.h"

namespace hibiki {

class PlainUiHost final : public IUiHost {
 public:
  PlainUiHost();
  ~PlainUiHost() override;

  std::unique_ptr<IUiTimer> CreateTimer(uint32_t intervalMs, bool oneShot,
                                        std::function<void()> onTick) override;
  void RunOnUiThread(std::function<void()> fn) override;
  void ShowMessage(const std::string& text, const std::string& caption) override;
  Confirm AskConfirmation(const std::string& text, const std::string& caption,
                          bool withCancel) override;
  bool InputBox(const std::string& caption, const std::string& prompt, std::string& value) override;
  void ShowCatalogDamaged(const std::string& text, const std::string& caption,
                          const std::string& catalogFolder) override;
  void ShowInformation(const std::string& text) override;
  void SetClipboardText(const std::string& text, const std::string& html) override;
  std::string ClipboardText() override;
  bool ShowAsioSetup() override;
  uint64_t NowMs() const override;

  // What showing the low-latency settings window does (tests); counted either way.
  void SetAsioSetupHandler(std::function<void()> handler) { asioSetup_ = std::move(handler); }
  int AsioSetupShown() const { return asioSetupShown_; }
  // What the window answers: OK (true) or Cancel (false, the default).
  void SetAsioSetupAccepted(bool accepted) { asioSetupAccepted_ = accepted; }

  // Event loop of the calling thread.
  void ProcessPending();  // posted functions and due timers, without waiting
  void RunFor(uint32_t ms);
  // Runs until pred() is true (checked after every event) or the time is up.
  bool RunUntil(const std::function<bool()>& pred, uint32_t timeoutMs);

  // A text (source, "%1" the catalog folder) told once per run in place of the
  // core's messages of a damaged catalog; none (the default): the core's, each time.
  void SetCatalogDamagedText(std::string source) { catalogDamagedText_ = std::move(source); }

  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // A command-line program's name: its messages and information lines print as
  // "name: text", like the program's own errors; unset, a message prints as
  // "[caption] text" and an information line as it is.
  void SetProgramName(std::string name) { programName_ = std::move(name); }
  void SetConfirmAnswer(Confirm answer) { confirmAnswer_ = answer; }
  // Every message box and information text so far, in order.
  std::vector<std::string> Messages() const;
  void ClearMessages();

  struct TimerState;

 private:
  using Clock = std::chrono::steady_clock;
  // Runs due work once; returns the time of the next timer (or max).
  Clock::time_point RunDue();

  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::weak_ptr<TimerState>> timers_;
  std::vector<std::string> messages_;
  std::string clipboard_;
  bool quiet_ = false;
  std::string programName_;
  std::string catalogDamagedText_;
  bool catalogDamageTold_ = false;
  Confirm confirmAnswer_ = Confirm::Yes;
  std::function<void()> asioSetup_;
  int asioSetupShown_ = 0;
  bool asioSetupAccepted_ = false;
  Clock::time_point start_;
};

}  // namespace hibiki
