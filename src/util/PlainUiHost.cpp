// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/PlainUiHost.h"

#include <cstdio>

#include "util/TerminalText.h"
#include "util/Texts.h"

namespace hibiki {

// Runs a UI event loop on whichever thread calls it. RunOnUiThread queues functions under mutex_
// and wakes the loop through posted_; RunDue runs the queued functions, then the due timers, and
// tells RunUntil when the next timer is due. A timer's state has its own mutex and is shared by
// PlainTimer, which keeps it alive, and the host, which holds a weak reference. Functions and
// ticks are called with neither mutex held, so they may post work or change timers.
struct PlainUiHost::TimerState {
  std::mutex mutex;
  uint32_t intervalMs = 0;
  bool oneShot = false;
  bool enabled = false;
  Clock::time_point due{};
  std::function<void()> onTick;
};

namespace {

class PlainTimer final : public IUiTimer {
 public:
  explicit PlainTimer(std::shared_ptr<PlainUiHost::TimerState> state) : state_(std::move(state)) {}
  void SetInterval(uint32_t ms) override {
    std::lock_guard<std::mutex> lk(state_->mutex);
    state_->intervalMs = ms;
    // A running timer starts its wait afresh with the new interval.
    if (state_->enabled)
      state_->due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  }
  void SetEnabled(bool enabled) override {
    std::lock_guard<std::mutex> lk(state_->mutex);
    // Enabling a timer that already runs leaves its due time alone; only the change from off to on
    // starts the wait.
    if (enabled && !state_->enabled)
      state_->due =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(state_->intervalMs);
    state_->enabled = enabled;
  }
  bool Enabled() const override {
    std::lock_guard<std::mutex> lk(state_->mutex);
    return state_->enabled;
  }

 private:
  std::shared_ptr<PlainUiHost::TimerState> state_;
};

}  // namespace

PlainUiHost::PlainUiHost() : start_(Clock::now()) {}
PlainUiHost::~PlainUiHost() = default;

std::unique_ptr<IUiTimer> PlainUiHost::CreateTimer(uint32_t intervalMs, bool oneShot,
                                                   std::function<void()> onTick) {
  auto state = std::make_shared<TimerState>();
  state->intervalMs = intervalMs;
  state->oneShot = oneShot;
  state->onTick = std::move(onTick);
  {
    std::lock_guard<std::mutex> lk(mutex_);
    // The list holds a weak pointer, so the caller must keep the returned timer for it to go on
    // ticking. It starts disabled.
    timers_.push_back(state);
  }
  return std::make_unique<PlainTimer>(state);
}

void PlainUiHost::RunOnUiThread(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lk(mutex_);
    queue_.push_back(std::move(fn));
  }
  posted_.notify_all();
}

// Quiet suppresses only the printing. The translated text is recorded either way, without the
// TerminalSafe treatment of the printed one.
void PlainUiHost::ShowMessage(const std::string& source, const std::string& caption) {
  const std::string text = Tr(source);
  if (!quiet_ && !programName_.empty())
    std::fprintf(stderr, "%s: %s\n", programName_.c_str(), TerminalSafe(text, true).c_str());
  else if (!quiet_)
    std::fprintf(stderr, "[%s] %s\n", TerminalSafe(Tr(caption)).c_str(),
                 TerminalSafe(text, true).c_str());
  std::lock_guard<std::mutex> lk(mutex_);
  messages_.push_back(text);
}

void PlainUiHost::ShowCatalogDamaged(const std::string& text, const std::string& caption,
                                     const std::string& catalogFolder) {
  if (catalogDamagedText_.empty()) {
    ShowMessage(text, caption);
    return;
  }
  {
    // The lock ends before ShowMessage, which takes the same non-recursive mutex.
    std::lock_guard<std::mutex> lk(mutex_);
    if (catalogDamageTold_) return;
    catalogDamageTold_ = true;
  }
  ShowMessage(TrArgs(catalogDamagedText_, {catalogFolder}), caption);
}

Confirm PlainUiHost::AskConfirmation(const std::string& text, const std::string& caption,
                                     bool withCancel) {
  ShowMessage(text, caption);
  // A question that offers no cancel must not be answered with it, so a preset Cancel becomes No.
  if (!withCancel && confirmAnswer_ == Confirm::Cancel) return Confirm::No;
  return confirmAnswer_;
}

bool PlainUiHost::InputBox(const std::string& caption, const std::string& prompt, std::string&) {
  ShowMessage(prompt, caption);
  return confirmAnswer_ == Confirm::Yes;
}

void PlainUiHost::ShowInformation(const std::string& source) {
  const std::string text = Tr(source);
  if (!quiet_)
    std::fprintf(stderr, "%s%s%s\n", programName_.c_str(), programName_.empty() ? "" : ": ",
                 TerminalSafe(text, true).c_str());
  std::lock_guard<std::mutex> lk(mutex_);
  messages_.push_back(text);
}

void PlainUiHost::SetClipboardText(const std::string& text, const std::string&) {
  std::lock_guard<std::mutex> lk(mutex_);
  clipboard_ = text;
}

std::string PlainUiHost::ClipboardText() {
  std::lock_guard<std::mutex> lk(mutex_);
  return clipboard_;
}

bool PlainUiHost::ShowAsioSetup() {
  ++asioSetupShown_;
  if (asioSetup_) asioSetup_();
  // Read after the handler has run, so the handler can still set the answer.
  return asioSetupAccepted_;
}

uint64_t PlainUiHost::NowMs() const {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
}

std::vector<std::string> PlainUiHost::Messages() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return messages_;
}

void PlainUiHost::ClearMessages() {
  std::lock_guard<std::mutex> lk(mutex_);
  messages_.clear();
}

PlainUiHost::Clock::time_point PlainUiHost::RunDue() {
  std::deque<std::function<void()>> work;
  std::vector<std::shared_ptr<TimerState>> timers;
  {
    std::lock_guard<std::mutex> lk(mutex_);
    // Functions posted while these run wait for the next pass, so one that posts itself again
    // cannot keep this pass from ending.
    work.swap(queue_);
    std::erase_if(timers_, [](const auto& w) { return w.expired(); });
    for (auto& w : timers_)
      if (auto t = w.lock()) timers.push_back(std::move(t));
  }
  for (auto& fn : work) fn();

  auto next = Clock::time_point::max();
  for (auto& t : timers) {
    std::function<void()> tick;
    {
      std::lock_guard<std::mutex> lk(t->mutex);
      if (!t->enabled) continue;
      const auto now = Clock::now();
      if (t->due <= now) {
        // The next due time counts from now: a 100 ms timer due at 500 but served at 730 is next
        // due at 830, with no burst of missed ticks.
        if (t->oneShot)
          t->enabled = false;
        else
          t->due = now + std::chrono::milliseconds(t->intervalMs);
        // Copied here and called after the unlock, because a tick may call SetInterval or
        // SetEnabled, which lock this mutex.
        tick = t->onTick;
      }
      if (t->enabled && t->due < next) next = t->due;
    }
    if (tick) tick();
  }
  return next;
}

void PlainUiHost::ProcessPending() { RunDue(); }

void PlainUiHost::RunFor(uint32_t ms) {
  RunUntil([] { return false; }, ms);
}

// The work runs and pred is tested before the time is checked, so a timeout of 0 still gives one
// full pass.
bool PlainUiHost::RunUntil(const std::function<bool()>& pred, uint32_t timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto next = RunDue();
    if (pred()) return true;
    const auto now = Clock::now();
    if (now >= end) return false;
    std::unique_lock<std::mutex> lk(mutex_);
    const auto wake = std::min(next, end);
    // Testing the queue under the lock catches a function posted since RunDue, whose notification
    // came before this wait.
    posted_.wait_until(lk, wake, [&] { return !queue_.empty(); });
  }
}

}  // namespace hibiki
