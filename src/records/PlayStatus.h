// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared play status: written by the adapters, the driver layer and the
// renderer, read by play control, the renderer and batch conversion. The fields
// are read and written from the render thread and the UI thread without a common
// lock in places, so each is an atomic word (relaxed order is enough: every field
// stands alone).

#include <array>
#include <atomic>
#include <cstdint>

namespace hibiki {

struct TPlayStatus {
  static constexpr int kChannels = 16;

  std::atomic<int32_t> LoopCount{0};
  std::atomic<bool> Stopped{true};
  std::atomic<bool> FadeStarted{false};
  std::atomic<bool> Paused{false};
  std::atomic<bool> StopAfterFade{false};
  std::array<std::atomic<bool>, kChannels> Mute{};

  // LoopCount 0 and every flag but the mutes false (a song about to start).
  void ResetForPlay() {
    LoopCount = 0;
    Stopped = false;
    FadeStarted = false;
    Paused = false;
    StopAfterFade = false;
  }
  // The state of a stopped player; the mutes are kept.
  void ResetForStop() {
    LoopCount = 0;
    Stopped = true;
    FadeStarted = false;
    Paused = false;
    StopAfterFade = false;
  }
  // The state at program start (all mutes released).
  void ResetAll() {
    ResetForStop();
    for (auto& m : Mute) m = false;
  }
};

// The one play status of the program.
TPlayStatus& PlayStatus();

}  // namespace hibiki
