// SPDX-License-Identifier: GPL-3.0-or-later
// The SNESAPU library as the SPC adapter loads it: entry points by name, the
// shared state layout, length and fade, seeking, muting and the sample clock.
#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <string>
#include <vector>

#include "abi/SnesApuEntryPoints.h"
#include "spc/SpcTestImage.h"

namespace {

using hibiki::spc::testing::SpcTestImage;
namespace abi = hibiki::snesapu;

const char* const kNames[] = {
    "SNESAPUInfo",  "GetAPUData",   "ResetAPU",      "FixAPU",      "LoadSPCFile", "SetAPUOpt",
    "SetAPUSmpClk", "SetAPULength", "SetAPURAM",     "EmuAPU",      "SeekAPU",     "GetSPCRegs",
    "InPort",       "InPortW",      "EmuSPC",        "GetProcInfo", "SetDSPReg",   "SetDSPPitch",
    "SetDSPAmp",    "SetDSPStereo", "SetDSPEFBCT",   "EmuDSP",      "PlayWave",    "UnpackWave",
    "PackWave",     "VMax2dB",      "GetAPUDataBase"};

class SnesApuLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ =
        dlopen((std::string(HIBIKI_PLUGIN_DIR) + "/SNESAPU.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    info = Bind<decltype(&SNESAPUInfo)>("SNESAPUInfo");
    getData = Bind<decltype(&GetAPUData)>("GetAPUData");
    reset = Bind<decltype(&ResetAPU)>("ResetAPU");
    load = Bind<decltype(&LoadSPCFile)>("LoadSPCFile");
    setOpt = Bind<decltype(&SetAPUOpt)>("SetAPUOpt");
    setLength = Bind<decltype(&SetAPULength)>("SetAPULength");
    emu = Bind<decltype(&EmuAPU)>("EmuAPU");
    seek = Bind<decltype(&SeekAPU)>("SeekAPU");
    smpClk = Bind<decltype(&SetAPUSmpClk)>("SetAPUSmpClk");
    reset(30);
    getData(&ram, nullptr, nullptr, &counter, &dsp, &voices, nullptr, nullptr);
    setOpt(1, 2, 16, 64000, 3, 0);
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }
  template <class F>
  F Bind(const char* name) {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }

  // A looping 1000 Hz tone (32 samples per period at 32 kHz) on voice 0.
  static SpcTestImage ToneImage() {
    SpcTestImage img;
    img.AddSample(0, 0x1000, SpcTestImage::Sine(256, 8, 12000), 0);
    uint8_t* d = img.dsp();
    d[0x00] = d[0x01] = 0x60;
    d[0x02] = 0x00;
    d[0x03] = 0x10;
    d[0x07] = 0x7F;  // direct gain
    std::vector<uint8_t> code = SpcTestImage::DspWrite(0x4C, 0x01);
    img.SetProgram(code);
    return img;
  }
  std::vector<int16_t> Render(uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    void* end = emu(out.data(), frames, abi::kEmuLengthSamples);
    EXPECT_EQ(end, out.data() + frames * 2);
    return out;
  }
  static double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double acc = 0;
    for (size_t i = from * 2; i < to * 2; ++i) acc += double(s[i]) * s[i];
    return std::sqrt(acc / double((to - from) * 2));
  }

  void* handle_ = nullptr;
  decltype(&SNESAPUInfo) info = nullptr;
  decltype(&GetAPUData) getData = nullptr;
  decltype(&ResetAPU) reset = nullptr;
  decltype(&LoadSPCFile) load = nullptr;
  decltype(&SetAPUOpt) setOpt = nullptr;
  decltype(&SetAPULength) setLength = nullptr;
  decltype(&EmuAPU) emu = nullptr;
  decltype(&SeekAPU) seek = nullptr;
  decltype(&SetAPUSmpClk) smpClk = nullptr;
  uint8_t* ram = nullptr;
  uint32_t* counter = nullptr;
  uint8_t* dsp = nullptr;
  uint8_t* voices = nullptr;
};

TEST_F(SnesApuLibrary, ExportsEveryEntryPointAndItsVersion) {
  for (const char* name : kNames) EXPECT_NE(dlsym(handle_, name), nullptr) << name;
  uint32_t version = 0, minVersion = ~0u, options = 0;
  info(&version, &minVersion, &options);
  EXPECT_GE(version, 0x20000u);
  EXPECT_LE(minVersion, 0x20000u);
}

TEST_F(SnesApuLibrary, PlaysAtTheOutputRateAndCountsTime) {
  SpcTestImage img = ToneImage();
  load(img.data().data());
  const auto out = Render(64000);
  EXPECT_EQ(*counter, 64000u);
  // 1000 Hz at 64 kHz output: count rising zero crossings over the last half second.
  int crossings = 0;
  for (size_t i = 32001; i < 64000; ++i)
    if (out[2 * (i - 1)] < 0 && out[2 * i] >= 0) ++crossings;
  EXPECT_NEAR(crossings, 500, 3);
  // The voice record shows the voice's rate and volumes; the DSP block its pitch.
  const uint8_t* v0 = voices;
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(v0 + abi::kVoiceRate), 32000u);
  EXPECT_GT(*reinterpret_cast<const int32_t*>(v0 + abi::kVoiceVolL), 80);
  EXPECT_EQ(dsp[abi::kDspPitch + 1], 0x10);
}

TEST_F(SnesApuLibrary, LengthThenFadeThenSilence) {
  SpcTestImage img = ToneImage();
  load(img.data().data());
  setLength(64000 / 2, 64000 / 4 * 1);  // 0.5 s play, 0.25 s fade (units of 1/64000 s)
  const auto out = Render(64000);
  const double full = Rms(out, 16000, 32000);
  EXPECT_GT(full, 1000);
  EXPECT_LT(Rms(out, 38000, 46000), full * 0.8);  // fading
  EXPECT_GT(Rms(out, 38000, 46000), full * 0.2);
  EXPECT_EQ(Rms(out, 48100, 64000), 0.0);  // after play + fade
  EXPECT_EQ(*counter, 64000u);             // time goes on
}

TEST_F(SnesApuLibrary, MuteBitSilencesAVoice) {
  SpcTestImage img = ToneImage();
  load(img.data().data());
  voices[abi::kVoiceFlags] |= abi::kVoiceMuteBit;
  const auto muted = Render(8000);
  EXPECT_EQ(Rms(muted, 1000, 8000), 0.0);
  voices[abi::kVoiceFlags] &= static_cast<uint8_t>(~abi::kVoiceMuteBit);
  const auto open = Render(8000);
  EXPECT_GT(Rms(open, 1000, 8000), 1000);
}

// The sample clock is the song's speed: time (the SPC700's) runs faster or
// slower, the DSP's pitch stays.
TEST_F(SnesApuLibrary, SampleClockSetsSpeedAndSeekAdvancesTime) {
  SpcTestImage img = ToneImage();
  for (const uint32_t clock : {128000u, 16000u, 256000u}) {
    load(img.data().data());
    EXPECT_EQ(smpClk(clock), clock);
    const auto out = Render(64000);
    EXPECT_NEAR(*counter, 64000.0 * clock / 64000, 4) << clock;
    int crossings = 0;
    for (size_t i = 32001; i < 64000; ++i)
      if (out[2 * (i - 1)] < 0 && out[2 * i] >= 0) ++crossings;
    EXPECT_NEAR(crossings, 500, 3) << clock << ": the pitch is kept";
  }
  load(img.data().data());
  EXPECT_EQ(smpClk(128000), 128000u);
  Render(6400);
  EXPECT_EQ(*counter, 12800u);  // twice as fast
  smpClk(64000);
  seek(64000 * 2, 1);
  EXPECT_GE(*counter, 128000u);
  EXPECT_LT(*counter, 128000u + 4);
}

// Output frame i stands for the moment i / rate: at twice the DSP's rate every
// even frame is a DSP sample itself, the same one a 32 kHz output shows at
// frame i / 2, and the frames between are the midpoints. No frame lags.
TEST_F(SnesApuLibrary, OutputFramesSitOnTheDspSamplesWithoutLag) {
  SpcTestImage img = ToneImage();
  setOpt(1, 2, 16, 32000, 3, 0);
  load(img.data().data());
  const auto at32 = Render(400);
  reset(30);
  setOpt(1, 2, 16, 64000, 3, 0);
  load(img.data().data());
  const auto at64 = Render(800);
  for (size_t i = 0; i < 400; ++i) {
    ASSERT_EQ(at64[4 * i], at32[2 * i]) << i;
    ASSERT_EQ(at64[4 * i + 1], at32[2 * i + 1]) << i;
    if (i + 1 < 400) {
      ASSERT_EQ(at64[4 * i + 2], at32[2 * i] + ((at32[2 * i + 2] - at32[2 * i]) >> 1)) << i;
    }
  }
  EXPECT_GT(Rms(at32, 100, 400), 1000.0);
}

}  // namespace

// At the DSP's own rate a long call renders straight into the caller's buffer;
// it must give what one frame per call gives, through the start of the fade,
// with the same time counter and peak meters.
TEST_F(SnesApuLibrary, AtTheDspRateCallSizesDoNotChangeTheOutput) {
  SpcTestImage img = ToneImage();
  struct Rendered {
    std::vector<int16_t> frames;
    uint32_t counter, peakL, peakR;
  };
  auto render = [&](uint32_t perCall) {
    reset(30);
    setOpt(1, 2, 16, 32000, 3, 0);
    load(img.data().data());
    setLength(64000 / 10, 64000 / 10);  // 0.1 s, then a 0.1 s fade
    uint32_t* peakL = nullptr;
    uint32_t* peakR = nullptr;
    getData(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &peakL, &peakR);
    Rendered r;
    for (uint32_t done = 0; done < 8000; done += perCall) {
      const auto part = Render(perCall);
      r.frames.insert(r.frames.end(), part.begin(), part.end());
    }
    r.counter = *counter;
    r.peakL = *peakL;
    r.peakR = *peakR;
    return r;
  };
  const Rendered single = render(1);
  EXPECT_GT(Rms(single.frames, 100, 3200), 1000.0);
  for (const uint32_t perCall : {2u, 1000u, 4000u}) {
    const Rendered r = render(perCall);
    EXPECT_EQ(r.frames, single.frames) << perCall;
    EXPECT_EQ(r.counter, single.counter) << perCall;
    EXPECT_EQ(r.peakL, single.peakL) << perCall;
    EXPECT_EQ(r.peakR, single.peakR) << perCall;
  }
}
