// SPDX-License-Identifier: GPL-3.0-or-later
#include "Interrupt.h"

#include <csignal>
#include <cstdlib>

namespace hibiki::cli {
namespace {

// Written by the signal handler: lock-free atomics only.
std::atomic<bool> gInterrupted{false};
std::atomic<int> gSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void OnSignal(int signal) {
  gSignal = signal;
  gInterrupted = true;
}

}  // namespace

const std::atomic<bool>& InstallInterruptHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a parent waiting for its render processes wakes up.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  return gInterrupted;
}

bool Interrupted() { return gInterrupted; }

void DieOfInterrupt() {
  const int signal = gSignal != 0 ? gSignal.load() : SIGTERM;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace hibiki::cli
