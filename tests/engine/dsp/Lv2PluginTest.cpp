// SPDX-License-Identifier: GPL-3.0-or-later
// An LV2 effect through the DSP host: x42's four-band equaliser (Debian's
// x42-plugins) changes the sound as its stored controls say; a URI that names
// nothing installed is told and leaves the DSP inactive. Skips without x42-plugins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SpineFixture.h"
#include "engine/driver/SndDrv.h"
#include "engine/dsp/DspLayer.h"
#include "engine/dsp/Lv2Plugin.h"
#include "util/Settings.h"

// LV2's plug-in discovery leaves allocations behind in libraries it has already
// unloaded again, which the leak checker can neither name nor suppress; this
// program alone runs without it.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace hibiki::test {
namespace {

constexpr const char* kEqualiser = "http://gareus.org/oss/lv2/fil4#stereo";
constexpr int32_t kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

std::vector<int16_t> Noise(size_t frames) {
  std::vector<int16_t> pcm(2 * frames);
  uint32_t state = 12345;
  for (auto& s : pcm) {
    state = state * 1664525u + 1013904223u;
    s = static_cast<int16_t>(static_cast<int32_t>(state >> 16) / 8 - 4096);
  }
  return pcm;
}

// Power of the left channel at hz over the second half of the block.
double PowerAt(const std::vector<int16_t>& pcm, double hz) {
  const double k = 2 * std::cos(2 * kPi * hz / kRate);
  double s1 = 0, s2 = 0;
  for (size_t f = pcm.size() / 4; f < pcm.size() / 2; ++f) {
    const double s = pcm[2 * f] + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

double DbChange(const std::vector<int16_t>& dry, const std::vector<int16_t>& wet, double hz) {
  return 10 * std::log10(PowerAt(wet, hz) / PowerAt(dry, hz));
}

class Lv2PluginTest : public SpineFixture {
 protected:
  void TearDown() override {
    sdFreeWADSPPlugin();
    SpineFixture::TearDown();
  }
};

TEST_F(Lv2PluginTest, EqualiserBandMovesTheSpectrumAsItsStoredControlsSay) {
  struct Case {
    float gain;
  };
  for (const Case c : {Case{12.0f}, Case{-12.0f}}) {
    SCOPED_TRACE(c.gain);
    const std::string settings = (dir_ / "lv2.ini").string();
    std::ofstream(settings) << "[" << kEqualiser << "]\nsec1=1\nfreq1=1000\ngain1=" << c.gain
                            << "\n";
    TLv2Plugin eq(kEqualiser, settings, nullptr);
    if (!eq.LoadPlugin()) GTEST_SKIP() << eq.LastError();
    const auto dry = Noise(kRate);
    const auto run = [&eq](std::vector<int16_t>& pcm) {
      for (size_t at = 0; at < pcm.size(); at += 2 * 9600)
        eq.Process(pcm.data() + at, pcm.size() - at, kRate,
                   static_cast<uint32_t>(4 * std::min<size_t>(9600, (pcm.size() - at) / 2)));
    };
    // The equaliser glides to new settings; a second of sound first lets it arrive.
    auto warmUp = dry;
    run(warmUp);
    auto wet = dry;
    run(wet);
    const double atBand = DbChange(dry, wet, 1000), far = DbChange(dry, wet, 12000);
    if (c.gain > 0)
      EXPECT_GT(atBand, 8.0);
    else
      EXPECT_LT(atBand, -8.0);
    EXPECT_NEAR(far, 0.0, 3.0);
  }
}

TEST_F(Lv2PluginTest, ControlsComeFromThePluginAndAMissingUriIsTold) {
  TLv2Plugin eq(kEqualiser, "", nullptr);
  if (!eq.LoadPlugin()) GTEST_SKIP() << eq.LastError();
  bool found = false;
  for (const auto& c : eq.Controls())
    if (c.symbol == "gain1") {
      found = true;
      EXPECT_EQ(c.defaultValue, 0.0f);
      EXPECT_EQ(c.minimum, -18.0f);
      EXPECT_FALSE(c.integer);
    }
  EXPECT_TRUE(found);

  std::string error;
  EXPECT_FALSE(sdCreateDspPlugin("lv2:urn:hibiki:no-such-effect", &error));
  EXPECT_NE(error.find("no LV2 plug-in \"urn:hibiki:no-such-effect\""), std::string::npos) << error;
  EXPECT_FALSE(sdIsDspActive());
  // Chosen in the settings, the window's start-up or command tells it on the information line.
  MainINI.WinAMPDSPPlugin.Enabled = true;
  MainINI.WinAMPDSPPlugin.Plugin = "lv2:urn:hibiki:no-such-effect";
  host_->ClearMessages();
  sdApplyDspPluginSetting();
  EXPECT_FALSE(sdIsDspActive());
  ASSERT_EQ(host_->Messages().size(), 1u);
  EXPECT_NE(host_->Messages()[0].find("no LV2 plug-in"), std::string::npos);
  EXPECT_TRUE(sdCreateDspPlugin(std::string("lv2:") + kEqualiser, &error)) << error;
  EXPECT_TRUE(sdIsDspActive());
}

}  // namespace
}  // namespace hibiki::test
