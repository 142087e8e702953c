// SPDX-License-Identifier: GPL-3.0-or-later
// The shared adapter base: what every adapter gets without writing it. A probe
// adapter over a real library of the plugin folder records which hooks run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "drivers/DriverContext.h"
#include "drivers/LibraryAdapter.h"
#include "drivers/kagura/Kagura.h"
#include "records/Visual.h"

namespace hibiki {
namespace {

// Checks which hooks TLibraryAdapter calls, and in what order, by comparing the strings the probe
// logs with an expected list. The two constructor flags make opening fail at the version check or
// at the start. The other hooks leave marks the base would not produce itself (samples of 100,
// loop count 3, position 42), so a test can tell a forwarded call from the base's own silent
// answer. The fixture sets the plugin folder before a test opens a library.
class TProbeAdapter final : public TLibraryAdapter {
 public:
  TProbeAdapter(IDriverContext& context, const char* file, bool versionOk, bool starts)
      : TLibraryAdapter(context, file), versionOk_(versionOk), starts_(starts) {}
  // Closing has to happen here: once this destructor is done, a virtual call from the base no
  // longer reaches the CloseLibrary below.
  ~TProbeAdapter() override { Close(); }

  std::vector<std::string> calls;

 protected:
  bool CheckVersion() override {
    calls.push_back("version");
    return versionOk_;
  }
  bool BindEntries() override {
    calls.push_back("bind");
    return true;
  }
  bool StartLibrary(int32_t rate) override {
    calls.push_back("start " + std::to_string(rate));
    return starts_;
  }
  // Logs whether the base still counts as ready while the hook runs: it does after a full open,
  // not after a refused version.
  void CloseLibrary() override { calls.push_back(Ready() ? "close started" : "close"); }
  bool LoadSong() override {
    calls.push_back("load");
    return true;
  }
  void RenderFrames(int16_t* buffer, int32_t frames, int32_t) override {
    calls.push_back("render");
    for (int32_t i = 0; i < 2 * frames; ++i) buffer[i] = 100;
  }
  void PollLibrary(TPlayStatus& status) override {
    calls.push_back("poll");
    status.LoopCount = 3;
  }
  void FadeLibrary() override { calls.push_back("fade"); }
  void ApplyTempo(int32_t offset) override { calls.push_back("tempo " + std::to_string(offset)); }
  int32_t Position() override { return 42; }

 private:
  bool versionOk_;
  bool starts_;
};

class LibraryAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("HIBIKI_PLUGIN_DIR", HIBIKI_PLUGIN_DIR, 1); }
  TPlayStatus status_;
  TDriverContext context_{status_};
};

TEST_F(LibraryAdapterTest, AnAdapterThatIsNotReadyIsSilentStoppedAndCallsNoHook) {
  struct Case {
    const char* file;
    bool versionOk;
    bool starts;
    std::vector<std::string> openCalls;
  };
  // Opening stops at the first failing step: a missing file reaches no hook, a refused version
  // skips bind and start but still closes, and a failed start logs no close.
  const Case cases[] = {
      {"NoSuchLibrary.so", true, true, {}},
      {TKagura::kLibraryFileName, false, true, {"version", "close"}},
      {TKagura::kLibraryFileName, true, false, {"version", "bind", "start 62500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.versionOk ? "" : " refused") +
                 (c.starts ? "" : " no start"));
    TProbeAdapter adapter(context_, c.file, c.versionOk, c.starts);
    EXPECT_FALSE(adapter.Open(62500));
    EXPECT_EQ(adapter.calls, c.openCalls);
    adapter.calls.clear();
    status_.ResetForPlay();
    EXPECT_FALSE(adapter.LoadAndPlay());
    // Filled with 7 so that zeros prove Render wrote silence over all 32 stereo frames, 64
    // samples.
    std::vector<int16_t> pcm(64, 7);
    adapter.Render(pcm.data(), 32, 1024);
    EXPECT_EQ(pcm, std::vector<int16_t>(64, 0));
    adapter.Poll();
    EXPECT_TRUE(status_.Stopped);
    adapter.StartFadeout();
    EXPECT_FALSE(status_.FadeStarted);
    adapter.SetTempo(5);
    EXPECT_EQ(adapter.GetPosition(), 0);
    EXPECT_TRUE(adapter.calls.empty()) << adapter.calls.front();
  }
}

TEST_F(LibraryAdapterTest, TheBaseDoesTheSharedStepsAroundEachHook) {
  TProbeAdapter adapter(context_, TKagura::kLibraryFileName, true, true);
  ASSERT_TRUE(adapter.Open(62500));
  adapter.calls.clear();
  adapter.SetTempo(-3);
  // A stopped song is not polled; the status is put to the stopped state.
  status_.ResetForStop();
  // A stale count: 0 afterwards shows the base reset it, while a forwarded poll would have left 3.
  status_.LoopCount = 9;
  adapter.Poll();
  EXPECT_EQ(status_.LoopCount, 0);
  ASSERT_TRUE(adapter.LoadAndPlay());
  status_.ResetForPlay();
  adapter.Poll();
  EXPECT_EQ(status_.LoopCount, 3);
  // Every block starts at the tempo asked for.
  std::vector<int16_t> pcm(8, 0);
  adapter.Render(pcm.data(), 4, 1024);
  EXPECT_EQ(pcm, std::vector<int16_t>(8, 100));
  // The fade is told once.
  adapter.StartFadeout();
  adapter.StartFadeout();
  EXPECT_TRUE(status_.FadeStarted);
  EXPECT_EQ(adapter.GetPosition(), 42);
  adapter.Close();
  // One SetTempo gives two tempo entries, at the call and again before the block is rendered. The
  // poll of the stopped song and the second StartFadeout leave no entry.
  EXPECT_EQ(adapter.calls, (std::vector<std::string>{"tempo -3", "load", "poll", "tempo -3",
                                                     "render", "fade", "close started"}));
  adapter.calls.clear();
  // Closing twice is allowed: the hook does not run again, so the destructor's own Close is
  // harmless too.
  adapter.Close();
  EXPECT_TRUE(adapter.calls.empty());
}

}  // namespace
}  // namespace hibiki
