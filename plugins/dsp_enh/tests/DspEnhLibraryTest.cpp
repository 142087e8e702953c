// SPDX-License-Identifier: GPL-3.0-or-later
// dsp_enh.so as the DSP host loads it: the header, module 0, its settings file,
// the settings window through the host and in-place processing.
#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <vector>

#include "abi/DspEntryPoints.h"
#include "abi/EnhancerSettings.h"
#include "dsp_enh/EnhancerSettingsFile.h"

namespace {

namespace abi = hibiki::dspabi;
namespace enh = hibiki::enhancer;

// Loads the built dsp_enh.so and drives module 0 through its function table, as a host would.
// Start fills in the parent, instance and settings path before Init, and the tests then call
// ModifySamples, Config and Quit. FakeHost plays the settings window: it records what it was
// offered and changes two values.
struct FakeHost {
  bool accept = true;
  int calls = 0;
  std::string title;
  std::vector<std::string> keys;
  // Static, so that it fits a plain function pointer; context is the FakeHost address from
  // services_. The new values are written into params even when 0 is returned, so a refusal alone
  // has to keep them from being stored.
  static int32_t Edit(void* context, const char* title, abi::Parameter* params, int32_t count) {
    auto& self = *static_cast<FakeHost*>(context);
    ++self.calls;
    self.title = title;
    for (int32_t i = 0; i < count; ++i) {
      self.keys.emplace_back(params[i].key);
      if (std::string(params[i].key) == "Ambience") params[i].value = 0;
      if (std::string(params[i].key) == "Volume") params[i].value = 55;
    }
    return self.accept ? 1 : 0;
  }
};

class DspEnhLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves every symbol here, so a missing one fails the load and not a later call.
    handle_ =
        dlopen((std::string(HIBIKI_PLUGIN_DIR) + "/dsp_enh.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    auto get = reinterpret_cast<abi::GetHeaderFunction>(dlsym(handle_, abi::kHeaderFunction));
    ASSERT_NE(get, nullptr);
    header_ = get();
    ASSERT_NE(header_, nullptr);
    settings_ = (std::filesystem::path(::testing::TempDir()) / "dsp_enh_library.ini").string();
    std::remove(settings_.c_str());
  }
  void TearDown() override {
    // TearDown runs even after a failed assertion in SetUp, when the handle may be null.
    if (handle_ != nullptr) dlclose(handle_);
  }
  abi::Module* Start(FakeHost& host) {
    abi::Module* m = header_->getModule(0);
    services_ = {&host, FakeHost::Edit};
    m->parent = &services_;
    m->instance = handle_;
    // Points into the fixture's own string, which lives as long as the test; a local string would
    // leave the module with a dangling pointer.
    m->settingsFile = settings_.c_str();
    EXPECT_EQ(m->Init(m), 0);
    return m;
  }
  void* handle_ = nullptr;
  abi::Header* header_ = nullptr;
  abi::HostServices services_{};
  std::string settings_;
};

TEST_F(DspEnhLibrary, HeaderNamesTheEnhancerAndOffersOneModule) {
  EXPECT_STREQ(header_->description, "Enhancer v0.17");
  EXPECT_NE(header_->getModule(0), nullptr);
  EXPECT_EQ(header_->getModule(1), nullptr);
  EXPECT_EQ(header_->getModule(-1), nullptr);
}

TEST_F(DspEnhLibrary, ProcessesSixteenBitStereoInPlaceAndLeavesOtherFormats) {
  FakeHost host;
  abi::Module* m = Start(host);
  std::vector<int16_t> block(2 * 9600, 0);
  block[0] = block[1] = 20000;
  auto other = block;
  // Eight-bit and mono blocks must come back unchanged, yet still report all 9600 frames.
  EXPECT_EQ(m->ModifySamples(m, other.data(), 9600, 8, 2, 48000), 9600);
  EXPECT_EQ(m->ModifySamples(m, other.data(), 9600, 16, 1, 48000), 9600);
  EXPECT_EQ(other, block);
  EXPECT_EQ(m->ModifySamples(m, block.data(), 9600, 16, 2, 48000), 9600);
  EXPECT_NE(other, block);
  m->Quit(m);
  // After Quit the module processes nothing.
  auto after = block;
  m->ModifySamples(m, block.data(), 9600, 16, 2, 48000);
  EXPECT_EQ(after, block);
}

TEST_F(DspEnhLibrary, ConfigAsksTheHostAndStoresWhatWasAccepted) {
  for (bool accept : {false, true}) {
    std::remove(settings_.c_str());
    FakeHost host;
    host.accept = accept;
    abi::Module* m = Start(host);
    m->Config(m);
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(host.title, "Enhancer v0.17");
    // An assertion, because front() below must not run on an empty vector.
    ASSERT_EQ(host.keys.size(), static_cast<size_t>(enh::kAdjustableCount));
    EXPECT_EQ(host.keys.front(), "Volume");
    const auto stored = enh::ReadValues(settings_);
    // A refusal leaves the defaults, 40 and 11; an acceptance stores the 55 and 0 set by Edit.
    EXPECT_EQ(stored[enh::kVolume], accept ? 55 : 40);
    EXPECT_EQ(stored[enh::kAmbience], accept ? 0 : 11);
    m->Quit(m);
  }
}

}  // namespace
