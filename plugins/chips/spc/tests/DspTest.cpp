// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "spc/Apu.h"

namespace hibiki::spc {
namespace {

// A DSP on its own RAM with one voice set up on a BRR sample at 0x1000
// (directory at 0x0200).
struct DspRig {
  std::vector<uint8_t> ram = std::vector<uint8_t>(0x10000, 0);
  Dsp dsp{ram.data()};
  DspRig() {
    dsp.Reset();
    dsp.Write(0x6C, 0x20);  // unmute, echo writes off
    dsp.Write(0x0C, 0x7F);
    dsp.Write(0x1C, 0x7F);
    dsp.Write(0x5D, 0x02);
    ram[0x200] = 0x00;
    ram[0x201] = 0x10;
    ram[0x202] = 0x00;
    ram[0x203] = 0x10;
    dsp.Write(0x00, 0x7F);
    dsp.Write(0x01, 0x7F);
    dsp.Write(0x02, 0x00);
    dsp.Write(0x03, 0x10);  // native rate
  }
  // One looping block of 16 equal nibbles with the given header shift and filter 0.
  void ConstantBlock(int shift, int nibble) {
    ram[0x1000] = static_cast<uint8_t>(shift << 4 | 0x03);
    for (int i = 1; i < 9; ++i)
      ram[0x1000 + static_cast<size_t>(i)] = static_cast<uint8_t>((nibble & 15) * 0x11);
  }
  std::vector<int> Run(int samples) {
    std::vector<int> left;
    for (int i = 0; i < samples; ++i) {
      int16_t l, r;
      dsp.RunSample(l, r);
      left.push_back(l);
    }
    return left;
  }
};

TEST(Dsp, KeyOnStartsAfterDelayAtFullDirectGain) {
  DspRig rig;
  rig.ConstantBlock(12, 1);  // sample value (1 << 12) >> 1 = 2048
  rig.dsp.Write(0x05, 0x00);
  rig.dsp.Write(0x07, 0x7F);  // direct gain 0x7F0
  rig.dsp.Write(0x4C, 0x01);
  const auto out = rig.Run(64);
  int first = -1;
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] != 0) {
      first = static_cast<int>(i);
      break;
    }
  ASSERT_GE(first, 5);
  EXPECT_LE(first, 9);
  // steady value: ((4096 * 0x7F0) >> 11 & ~1) * 127 >> 7, then * 127 >> 7, halved by the
  // gaussian weights summing to about unity.
  const int v = out.back();
  EXPECT_NEAR(v, ((((4096 * 0x7F0) >> 11) * 127 >> 7) * 127 >> 7), 40);
  EXPECT_EQ(rig.dsp.Read(0x08), 0x7F);  // ENVX
}

TEST(Dsp, EndBlockWithoutLoopSilencesAndSetsEndx) {
  DspRig rig;
  rig.ConstantBlock(12, 1);
  rig.ram[0x1000] = 0xC0;  // plays, then an end block without loop
  rig.ram[0x1009] = 0xC1;
  rig.dsp.Write(0x07, 0x7F);
  rig.dsp.Write(0x7C, 0);
  rig.dsp.Write(0x4C, 0x01);
  const auto out = rig.Run(200);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 1000);
  EXPECT_EQ(out.back(), 0);
  EXPECT_TRUE(rig.dsp.Read(0x7C) & 1);
}

struct EnvCase {
  const char* name;
  uint8_t adsr1, adsr2, gain;
  int samples;
  int minEnvx, maxEnvx;
};

TEST(Dsp, EnvelopeRates) {
  const EnvCase cases[] = {
      // Attack 15 (+1024 per sample) reaches the top within a few samples.
      {"fast attack", 0x8F, 0xE0, 0, 20, 0x70, 0x7F},
      // Attack 0: +32 every 2048... rate 1 (2048 samples): 8 steps in 16384 samples.
      {"slow attack", 0x80, 0xE0, 0, 16384, 0x0E, 0x12},
      // Linear gain increase at rate 0x1F: +32 per sample, 64 samples to full.
      {"linear increase", 0x00, 0x00, 0xDF, 80, 0x7F, 0x7F},
      // Linear decrease from nothing stays at 0.
      {"linear decrease", 0x00, 0x00, 0x9F, 50, 0x00, 0x00},
      // Bent line: fast to 0x600 then +8 steps: 48 + (0x1FF/8=64) samples.
      {"bent increase", 0x00, 0x00, 0xFF, 60, 0x60, 0x6F},
  };
  for (const auto& c : cases) {
    DspRig rig;
    rig.ConstantBlock(12, 1);
    rig.dsp.Write(0x05, c.adsr1);
    rig.dsp.Write(0x06, c.adsr2);
    rig.dsp.Write(0x07, c.gain);
    rig.dsp.Write(0x4C, 0x01);
    rig.Run(c.samples + 8);
    const int envx = rig.dsp.Read(0x08);
    EXPECT_GE(envx, c.minEnvx) << c.name;
    EXPECT_LE(envx, c.maxEnvx) << c.name;
  }
}

TEST(Dsp, PitchSetsFrequency) {
  // A 16-sample square wave block (8 high, 8 low) at pitch 0x1000 repeats every
  // 16 samples: 2000 Hz. At pitch 0x0800: 1000 Hz.
  for (int pitch : {0x1000, 0x0800}) {
    DspRig rig;
    rig.ram[0x1000] = 0xB3;
    for (int i = 1; i < 5; ++i) rig.ram[0x1000 + static_cast<size_t>(i)] = 0x77;
    for (int i = 5; i < 9; ++i) rig.ram[0x1000 + static_cast<size_t>(i)] = 0x99;
    rig.dsp.Write(0x02, static_cast<uint8_t>(pitch));
    rig.dsp.Write(0x03, static_cast<uint8_t>(pitch >> 8));
    rig.dsp.Write(0x07, 0x7F);
    rig.dsp.Write(0x4C, 0x01);
    const auto out = rig.Run(3200 + 100);
    int crossings = 0;
    for (size_t i = 101; i < out.size(); ++i)
      if ((out[i - 1] < 0) != (out[i] < 0)) ++crossings;
    const double hz = crossings / 2.0 / (3200.0 / 32000.0);
    EXPECT_NEAR(hz, 2000.0 * pitch / 0x1000, 15.0) << pitch;
  }
}

TEST(Dsp, EchoRepeatsAfterDelay) {
  DspRig rig;
  rig.dsp.Write(0x6C, 0x00);  // echo writes on
  rig.dsp.Write(0x6D, 0x80);  // buffer at 0x8000
  rig.dsp.Write(0x7D, 0x01);  // 16 ms = 512 samples
  rig.dsp.Write(0x0F, 0x7F);  // FIR: newest tap only... tap 0 is the oldest
  rig.dsp.Write(0x2C, 0x7F);
  rig.dsp.Write(0x3C, 0x7F);
  rig.dsp.Write(0x4D, 0x01);
  rig.ConstantBlock(12, 1);
  rig.ram[0x1000] = 0xC0;  // one block, then an end block: silence
  rig.ram[0x1009] = 0xC1;
  rig.dsp.Write(0x07, 0x7F);
  rig.dsp.Write(0x0C, 0x00);  // dry signal off: only the echo is heard
  rig.dsp.Write(0x1C, 0x00);
  rig.dsp.Write(0x4C, 0x01);
  const auto out = rig.Run(1200);
  int first = -1;
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] != 0) {
      first = static_cast<int>(i);
      break;
    }
  EXPECT_GE(first, 512);
  EXPECT_LE(first, 530);
}

TEST(Dsp, EachFirTapHearsTheEchoFrameReadThatManySamplesBefore) {
  // One frame of the echo buffer holds an impulse, the rest is 0 and echo
  // writes are off; with only coefficient Ck set, the impulse read on sample 0
  // is heard on sample 7 - k alone (C0 weighs the oldest of the eight frames).
  for (int k = 0; k < 8; ++k) {
    DspRig rig;
    rig.dsp.Write(0x6C, 0x20);  // echo writes off
    rig.dsp.Write(0x6D, 0x80);  // buffer at 0x8000
    rig.dsp.Write(0x7D, 0x01);  // 512 frames
    rig.dsp.Write(0x2C, 0x7F);
    rig.dsp.Write(0x3C, 0x7F);
    rig.dsp.Write(static_cast<uint8_t>(k * 0x10 + 0x0F), 0x40);
    rig.ram[0x8000] = 0x00;
    rig.ram[0x8001] = 0x40;  // left 0x4000
    const auto out = rig.Run(40);
    for (int i = 0; i < 40; ++i) {
      if (i == 7 - k) {
        EXPECT_NE(out[static_cast<size_t>(i)], 0) << "C" << k << " sample " << i;
      } else {
        EXPECT_EQ(out[static_cast<size_t>(i)], 0) << "C" << k << " sample " << i;
      }
    }
  }
}

TEST(Dsp, ASilentEchoStillOverwritesAFrameThatReadsAsZero) {
  // The frame holds 1 (0 once its low bit is dropped) on both sides: the echo
  // hears silence, and writes its 0 over the 1s.
  DspRig rig;
  rig.dsp.Write(0x6C, 0x00);  // echo writes on
  rig.dsp.Write(0x6D, 0x80);  // buffer at 0x8000, 4 bytes
  rig.dsp.Write(0x7D, 0x00);
  rig.ram[0x8000] = 0x01;
  rig.ram[0x8002] = 0x01;
  rig.Run(12);
  EXPECT_EQ(rig.ram[0x8000], 0);
  EXPECT_EQ(rig.ram[0x8002], 0);
}

}  // namespace
}  // namespace hibiki::spc
