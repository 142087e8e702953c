// SPDX-License-Identifier: GPL-3.0-or-later
// The DSP plug-in host: the settings file it prepares, loading and checking the
// library, the calls it makes, the layer's loading and unloading, and our
// Enhancer ringing out through the output engine after stop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "SpineFixture.h"
#include "StandInDspRecord.h"
#include "abi/EnhancerSettings.h"
#include "abi/PluginSettingsFile.h"
#include "engine/driver/SndDrv.h"
#include "engine/dsp/DspLayer.h"
#include "engine/dsp/WADSPPlugin.h"
#include "engine/output/PCMOut.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

namespace enh = enhancer;

// A UI host whose settings window accepts with every value set to its maximum.
struct AcceptingHost : IUiHost {
  // Timers, the UI thread queue and the clock are passed on to this plain host; the message and
  // input calls are answered with nothing or a refusal.
  PlainUiHost plain;
  int windows = 0;
  std::unique_ptr<IUiTimer> CreateTimer(uint32_t ms, bool oneShot,
                                        std::function<void()> fn) override {
    return plain.CreateTimer(ms, oneShot, std::move(fn));
  }
  void RunOnUiThread(std::function<void()> fn) override { plain.RunOnUiThread(std::move(fn)); }
  void ShowMessage(const std::string&, const std::string&) override {}
  Confirm AskConfirmation(const std::string&, const std::string&, bool) override {
    return Confirm::No;
  }
  bool InputBox(const std::string&, const std::string&, std::string&) override { return false; }
  void ShowInformation(const std::string&) override {}
  void SetClipboardText(const std::string&, const std::string&) override {}
  std::string ClipboardText() override { return {}; }
  bool ShowAsioSetup() override { return false; }
  uint64_t NowMs() const override { return plain.NowMs(); }
  bool EditParameters(const std::string&, std::vector<TUiParameter>& params) override {
    ++windows;
    // Ambience has a maximum of 100, so 105 is handed back; the value must be limited between this
    // window and the plug-in.
    for (auto& p : params) p.value = p.maximum + 5;  // the host keeps values in range
    return true;
  }
};

// Counts the blocks an effect is given.
struct CountingDsp : IDspHost {
  // Held by reference: the wrapped effect must outlive this counter, and the counter must be
  // detached from the engine before it is destroyed.
  IDspHost& inner;
  int calls = 0;
  explicit CountingDsp(IDspHost& i) : inner(i) {}
  void Process(int16_t* block, size_t capacity, int32_t rate, uint32_t lengthBytes) override {
    ++calls;
    inner.Process(block, capacity, rate, lengthBytes);
  }
};

class WADSPPluginTest : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    setenv("HIBIKI_HOME", (dir_ / "home").c_str(), 1);
    // The test keeps its own handle on the library the host loads. dlopen gives both the same
    // instance, so the record seen here is the one the host's calls fill, and it can still be read
    // after the host has unloaded the plug-in.
    handle_ = dlopen((TestPluginDir() + "/dsp_enh.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    get_ = reinterpret_cast<DspStandInGet>(dlsym(handle_, "DspStandIn_Get"));
    reset_ = reinterpret_cast<DspStandInReset>(dlsym(handle_, "DspStandIn_Reset"));
    ASSERT_TRUE(get_ && reset_);
    // Starts each test with zeroed counts and an Init that succeeds.
    reset_(0);
  }
  void TearDown() override {
    // The plug-in goes first, while the fixture and the library are still there. Clearing the host
    // also covers a test that left early on a failed ASSERT with its own effect still set.
    sdFreeWADSPPlugin();
    sdSetDspHost(nullptr);
    SpineFixture::TearDown();
    // Runs even when SetUp failed, so the handle may be null.
    if (handle_ != nullptr) dlclose(handle_);
    unsetenv("HIBIKI_HOME");
  }
  DspStandInRecord Record() const {
    DspStandInRecord r;
    get_(&r);
    return r;
  }
  // Reads the file afresh on each call, so it sees what is on disk at that moment; -999 means that
  // the key is missing.
  static int32_t Stored(const std::string& path, const char* key) {
    dspabi::SettingsFile f;
    f.Read(path);
    return f.ReadInt(enh::kSettingsSection, key, -999, -100000, 100000);
  }
  void* handle_ = nullptr;
  DspStandInGet get_ = nullptr;
  DspStandInReset reset_ = nullptr;
};

TEST_F(WADSPPluginTest, ResetSettingsWritesDefaultsOnlyWhenAskedOrMissing) {
  struct Case {
    const char* name;
    bool present;
    bool force;
    int32_t volume;
  };
  const Case cases[] = {
      {"missing", false, false, 40}, {"stored", true, false, 70}, {"forced", true, true, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir_ / (std::string(c.name) + ".ini")).string();
    if (c.present) std::ofstream(path) << "[Version 017]\nVolume=70\nWindow State=0\nMine=1\n";
    TWADSPPlugin::ResetSettings(path, c.force);
    EXPECT_EQ(Stored(path, "Volume"), c.volume);
    // The stored file says 0, yet 2 is expected without force too: this key is set whether or not
    // the others are reset.
    EXPECT_EQ(Stored(path, "Window State"), 2);
    // The stored file has no Ambience. Without force it stays missing and reads as -999; a new or
    // forced file gets the default 11.
    EXPECT_EQ(Stored(path, "Ambience"), c.present && !c.force ? -999 : 11);
    if (c.present) {
      // A key the defaults do not know survives even a forced reset, so the file is updated rather
      // than replaced.
      EXPECT_EQ(Stored(path, "Mine"), 1);
    }
  }
}

TEST_F(WADSPPluginTest, LayerLoadsThePluginAndHandsItEveryBlock) {
  ASSERT_TRUE(sdCreateWADSPPlugin());
  EXPECT_TRUE(sdIsDspActive());
  EXPECT_TRUE(sdWADSPPluginLoaded());
  DspStandInRecord r = Record();
  EXPECT_EQ(r.initCalls, 1);
  EXPECT_TRUE(r.hasParent);
  EXPECT_EQ(std::string(r.settingsFile), EnhancerSettingsPath());
  EXPECT_EQ(Stored(EnhancerSettingsPath(), "Harm Treble Range"), 62);

  struct Case {
    int32_t rate;
    int32_t toldRate;
    int32_t frames;
  };
  // Both blocks hold 200 ms: 192000 Hz gives 38400 frames. At that rate the plug-in is told 176650
  // instead, while the number of frames stays that of the real rate.
  for (const Case& c : {Case{48000, 48000, 9600}, Case{192000, 176650, 38400}}) {
    MainINI.SystemConfig.DSoundRate = c.rate;
    ASSERT_TRUE(sdPCMOut().Configure(kDeviceNull, 30, 1, 200, c.rate));
    ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
    // With the device stopped, blocks come from RenderBlocks alone. The count is taken after this,
    // since the device may already have rendered some.
    sdPCMOut().StopDevice();
    const int32_t before = Record().processCalls;
    RenderBlocks(1);
    r = Record();
    EXPECT_EQ(r.processCalls, before + 1);
    EXPECT_EQ(r.frames, c.frames);  // 38400 bytes at 48000 Hz are 9600 frames
    EXPECT_EQ(r.bits, 16);
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.rate, c.toldRate);
    sdStop();
  }

  sdFreeWADSPPlugin();
  EXPECT_FALSE(sdIsDspActive());
  EXPECT_EQ(Record().quitCalls, 1);
}

TEST_F(WADSPPluginTest, AnotherPluginOrAFailedStartLeavesTheDspInactive) {
  TWADSPPlugin other(TestPluginDir() + "/dsp_other.so", (dir_ / "o.ini").string(), nullptr);
  EXPECT_FALSE(other.LoadPlugin());
  EXPECT_NE(other.LastError().find("Enhancer v0.17"), std::string::npos);
  TWADSPPlugin missing(TestPluginDir() + "/no_such.so", "", nullptr);
  EXPECT_FALSE(missing.LoadPlugin());
  EXPECT_FALSE(missing.LastError().empty());

  // Here the library and its description are right and only Init fails, which must leave neither
  // an active DSP nor a loaded plug-in behind.
  reset_(1);
  std::string error;
  EXPECT_FALSE(sdCreateWADSPPlugin(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(sdIsDspActive());
  EXPECT_FALSE(sdWADSPPluginLoaded());
  EXPECT_FALSE(sdCreateDspPlugin("reverb", &error));
  EXPECT_NE(error.find("reverb"), std::string::npos);
}

TEST_F(WADSPPluginTest, RegInitResetsStoredSettingsOnceAndIsCleared) {
  const std::string path = EnhancerSettingsPath();
  ASSERT_FALSE(path.empty());
  std::ofstream(path) << "[Version 017]\nVolume=70\n";
  ASSERT_TRUE(sdCreateWADSPPlugin());
  EXPECT_EQ(Stored(path, "Volume"), 70);  // kept: no reset asked
  MainINI.WinAMPDSPPlugin.RegInit = true;
  // Creating again while a plug-in is loaded is allowed. The flag is used up by this call, so a
  // later creation would keep the stored values again.
  ASSERT_TRUE(sdCreateWADSPPlugin());
  EXPECT_FALSE(MainINI.WinAMPDSPPlugin.RegInit);
  EXPECT_EQ(Stored(path, "Volume"), 40);
  MainINI.WinAMPDSPPlugin.Enabled = false;
  // Applying the setting with Enabled off has to unload the plug-in that the creation above left
  // active.
  sdApplyDspPluginSetting();
  EXPECT_FALSE(sdIsDspActive());
}

TEST_F(WADSPPluginTest, ConfigShowsTheHostsWindowAndKeepsValuesInRange) {
  AcceptingHost ui;
  TWADSPPlugin plugin(TestPluginDir() + "/dsp_enh.so", (dir_ / "c.ini").string(), &ui);
  ASSERT_TRUE(plugin.LoadPlugin());
  plugin.ConfigPlugin();
  EXPECT_EQ(ui.windows, 1);
  EXPECT_EQ(Record().configValue, 100);
}

TEST_F(WADSPPluginTest, EnhancerAmbienceRingsOutAfterStopThenIsNoLongerFed) {
  const std::string settings = (dir_ / "enh.ini").string();
  std::ofstream(settings) << "[Version 017]\nAmbience=100\nAmbience Range=100\n";
  TWADSPPlugin enhancer(std::string(HIBIKI_PLUGIN_DIR) + "/dsp_enh.so", settings, nullptr);
  ASSERT_TRUE(enhancer.LoadPlugin()) << enhancer.LastError();
  CountingDsp counting(enhancer);
  sdSetDspHost(&counting);
  MainINI.SystemConfig.DSoundRate = 48000;
  ASSERT_TRUE(sdPCMOut().Configure(kDeviceNull, 30, 1, 200, 48000));
  ASSERT_TRUE(PlaySong(WriteSong("a.mdx")));
  sdPCMOut().StopDevice();
  RenderBlocks(3);
  EXPECT_EQ(counting.calls, 3);
  sdStop();

  // After stop the blocks are silence into the plug-in and its tail out of it.
  int ringing = 0;
  int last = counting.calls;
  // Each block is 200 ms, so the limit of 100 allows 20 seconds. The loop normally leaves earlier,
  // at the first block that no longer reaches the plug-in.
  for (int blocks = 0; blocks < 100; ++blocks) {
    RenderBlocks(1);
    if (counting.calls == last) break;
    last = counting.calls;
    int32_t peak = 0;
    const int16_t* block = sdPCMOut().BlockBuffer();
    // 38400 bytes are 19200 samples, left and right together, so a tail in either channel counts.
    for (int i = 0; i < 38400 / 2; ++i) peak = std::max<int32_t>(peak, std::abs(block[i]));
    if (peak > 32) ++ringing;
  }
  EXPECT_GE(ringing, 2);             // a tail of at least 400 ms above the silence level
  EXPECT_TRUE(sdPCMOut().Silent());  // and then it was judged silent
  RenderBlocks(5);
  // Once judged silent the plug-in stays unfed: five more blocks add no call.
  EXPECT_EQ(counting.calls, last);
  // Detached before counting and enhancer, both locals, go out of scope.
  sdSetDspHost(nullptr);
}

}  // namespace
}  // namespace hibiki::test
