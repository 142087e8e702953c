// SPDX-License-Identifier: GPL-3.0-or-later
// The render thread updates while the UI thread selects and draws: the ring's
// positions and stamps are shared only under the visualiser's lock, and the
// shown snapshot is the UI thread's own copy.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "VisFixture.h"

namespace hibiki::test {
namespace {

using VisThreads = VisFixture;

TEST_F(VisThreads, RenderThreadUpdatesWhileTheUiThreadDraws) {
  settings.AnalyzeFrame = 10;  // a small ring laps often
  settings.LatencyMs = 50;
  Start(true);
  std::atomic<uint32_t> clock{1000};
  std::atomic<bool> done{false};
  source.track = [this](TVisual& v) {
    for (int t = 0; t < 16; ++t) {
      v.Pitch[static_cast<size_t>(t)] = 3000 + t;
      v.Channels[static_cast<size_t>(t)].Line1 = "text of track";
      vis->KeyOn(t, 200);
    }
  };
  std::thread render([&] {
    for (int i = 0; i < 3000; ++i) {
      const uint32_t t = clock.fetch_add(5) + 5;
      vis->Update(t, 0, i % 50 == 0, false, 2, pcm.data(), pcm.size(), 0, 1600);
    }
    done = true;
  });
  int shown = 0;
  while (!done) {
    if (vis->Select(clock.load() - 10)) {
      ++shown;
      vis->Draw(false);
    }
  }
  render.join();
  EXPECT_GT(shown, 0);
}

}  // namespace
}  // namespace hibiki::test
