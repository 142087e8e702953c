// SPDX-License-Identifier: GPL-3.0-or-later
// Our S-DSP against an independent SPC emulator (libgme), one feature at a
// time: hand-assembled programs key on BRR samples and exercise ADSR, each
// GAIN mode, echo with its FIR filter, noise, pitch modulation and key-off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "OracleCompare.h"
#include "spc/SpcTestImage.h"

namespace hibiki::spc {
namespace {

using testing::SpcTestImage;

constexpr int kFrames = 32000;  // one second at 32 kHz
constexpr double kMinSerDb = 40.0;

struct Feature {
  const char* name;
  std::function<void(SpcTestImage&, std::vector<uint8_t>& program)> setup;
};

void Append(std::vector<uint8_t>& code, const std::vector<uint8_t>& more) {
  code.insert(code.end(), more.begin(), more.end());
}
void Dsp(std::vector<uint8_t>& code, uint8_t reg, uint8_t value) {
  Append(code, SpcTestImage::DspWrite(reg, value));
}
void Wait(std::vector<uint8_t>& code, int counts) {
  Append(code, SpcTestImage::WaitTimer0(counts));
}

// Voice 0 plays a looping 1000 Hz sine (sample 0) at a pitch that exercises the
// interpolation; sample 1 is a looping sawtooth.
SpcTestImage BaseImage() {
  SpcTestImage img;
  img.AddSample(0, 0x1000, SpcTestImage::Sine(256, 8, 12000), 0);
  std::vector<int16_t> saw(128);
  for (size_t i = 0; i < saw.size(); ++i)
    saw[i] = static_cast<int16_t>(-8000 + 16000 * int(i) / 128);
  img.AddSample(1, 0x2000, saw, 0);
  img.EnableTimer0(32);  // one count every 4 ms
  uint8_t* d = img.dsp();
  d[0x00] = d[0x01] = 0x40;
  d[0x02] = 0x34;
  d[0x03] = 0x0C;  // 750 Hz with fractional steps
  return img;
}

const Feature kFeatures[] = {
    {"adsr",
     [](SpcTestImage&, std::vector<uint8_t>& p) {
       Dsp(p, 0x05, 0x8B);  // attack 11, decay 0
       Dsp(p, 0x06, 0x4E);  // sustain level 2, sustain rate 14
       Wait(p, 2);
       Dsp(p, 0x4C, 0x01);
     }},
    {"gain direct",
     [](SpcTestImage&, std::vector<uint8_t>& p) {
       Dsp(p, 0x07, 0x5A);
       Wait(p, 2);
       Dsp(p, 0x4C, 0x01);
       Wait(p, 60);
       Dsp(p, 0x07, 0x30);
     }},
    {"gain linear increase and decrease",
     [](SpcTestImage&, std::vector<uint8_t>& p) {
       Dsp(p, 0x07, 0xCC);
       Wait(p, 2);
       Dsp(p, 0x4C, 0x01);
       Wait(p, 100);
       Dsp(p, 0x07, 0x8E);
     }},
    {"gain bent increase and exponential decrease",
     [](SpcTestImage&, std::vector<uint8_t>& p) {
       Dsp(p, 0x07, 0xEB);
       Wait(p, 2);
       Dsp(p, 0x4C, 0x01);
       Wait(p, 120);
       Dsp(p, 0x07, 0xB0);
     }},
    {"echo with fir",
     [](SpcTestImage& img, std::vector<uint8_t>& p) {
       const uint8_t fir[8] = {0x0C, 0x21, 0x2B, 0x2B, 0x13, 0xFE, 0xF3, 0xF9};
       for (int k = 0; k < 8; ++k) img.dsp()[k * 16 + 0x0F] = fir[k];
       img.dsp()[0x6D] = 0x80;  // buffer at 0x8000
       img.dsp()[0x7D] = 0x03;  // 48 ms
       img.dsp()[0x0D] = 0x50;  // feedback
       img.dsp()[0x2C] = img.dsp()[0x3C] = 0x30;
       img.dsp()[0x4D] = 0x01;
       img.dsp()[0x6C] = 0x00;  // echo writes on
       Dsp(p, 0x07, 0x7F);
       Dsp(p, 0x05, 0x00);
       Wait(p, 2);
       Dsp(p, 0x4C, 0x01);
       Wait(p, 30);
       Dsp(p, 0x5C, 0x01);  // key off: the echo tail remains
     }},
    {"noise",
     [](SpcTestImage&, std::vector<uint8_t>& p) {
       Dsp(p, 0x3D, 0x01);
       Dsp(p, 0x6C, 0x3A);  // echo writes off, noise rate 0x1A
       Dsp(p, 0x07, 0x40);
       Wait(p, 2);
       Dsp(p, 0x4C, 0x01);
       Wait(p, 100);
       Dsp(p, 0x6C, 0x33);
     }},
    {"pitch modulation",
     [](SpcTestImage& img, std::vector<uint8_t>& p) {
       uint8_t* d = img.dsp();
       d[0x02] = 0x80;  // voice 0: slow sine as the modulator, not heard
       d[0x03] = 0x00;
       d[0x00] = d[0x01] = 0x00;
       d[0x10] = d[0x11] = 0x40;  // voice 1: sawtooth, modulated
       d[0x12] = 0x00;
       d[0x13] = 0x08;
       d[0x14] = 0x01;
       d[0x2D] = 0x02;
       Dsp(p, 0x07, 0x7F);
       Dsp(p, 0x17, 0x7F);
       Wait(p, 2);
       Dsp(p, 0x4C, 0x03);
     }},
    {"key off and key on again",
     [](SpcTestImage&, std::vector<uint8_t>& p) {
       Dsp(p, 0x05, 0x8F);
       Dsp(p, 0x06, 0xE0);
       Wait(p, 2);
       Dsp(p, 0x4C, 0x01);
       Wait(p, 40);
       Dsp(p, 0x5C, 0x01);
       Wait(p, 20);
       Dsp(p, 0x5C, 0x00);
       Dsp(p, 0x4C, 0x01);
       Wait(p, 40);
       Dsp(p, 0x5C, 0x01);
     }},
};

TEST(SpcOracle, EachDspFeatureMatchesTheReference) {
  for (const Feature& f : kFeatures) {
    SpcTestImage img = BaseImage();
    std::vector<uint8_t> program;
    f.setup(img, program);
    img.SetProgram(program);
    const auto ours = oracle::RenderOurs(img.data(), kFrames);
    const auto ref = oracle::RenderReference(img.data(), kFrames);
    const oracle::Comparison c = oracle::Compare(ours, ref, 0, 8);
    EXPECT_GT(c.refRms, 100.0) << f.name << ": the reference is silent";
    EXPECT_GE(c.serDb, kMinSerDb) << f.name << " (lag " << c.lag << ")";
    RecordProperty(std::string(f.name), std::to_string(c.serDb));
    std::printf("%-45s SER %6.1f dB  lag %d  level %.0f\n", f.name, c.serDb, c.lag, c.refRms);
  }
}

// Key-on timing after load. Voice 0 plays a constant level at full GAIN, so
// its first audible sample shows which 16 kHz poll took the KON write. The
// program idles `lead` cycles, optionally waits for a timer count, idles
// `tail` cycles and writes KON: swept over every cycle offset this pins the
// CPU's phase against the sample clock and each timer's phase at load.
struct KeyOnTiming {
  const char* name;
  int timer;  // -1: no wait
  uint8_t divider;
  int maxLead;
  int maxTail;
};

// Idle code taking exactly `cycles` cycles (0 or at least 2).
void Idle(std::vector<uint8_t>& code, int cycles) {
  if (cycles % 2) {
    Append(code, {0xF8, 0x20});  // MOV X,$20: 3 cycles
    cycles -= 3;
  }
  code.insert(code.end(), static_cast<size_t>(cycles / 2), uint8_t{0x00});  // NOP: 2 cycles
}

int FirstSoundingFrame(const std::vector<int16_t>& stereo) {
  for (size_t i = 0; i < stereo.size(); i += 2)
    if (stereo[i] != 0) return static_cast<int>(i / 2);
  return -1;
}

TEST(SpcOracle, KeyOnLandsOnTheSamePollAsTheReference) {
  // Leads 0..6 put the 7-cycle polling loop at each phase against the timer;
  // tails 0..65 then move the write across a whole 16 kHz poll.
  const KeyOnTiming kCases[] = {
      {"free-running", -1, 0, 140, 0},
      {"after timer 0 (8 kHz), divider 3", 0, 3, 6, 65},
      {"after timer 1 (8 kHz), divider 7", 1, 7, 6, 65},
      {"after timer 2 (64 kHz), divider 5", 2, 5, 6, 65},
  };
  for (const KeyOnTiming& k : kCases) {
    int mismatches = 0;
    for (int lead = 0; lead <= k.maxLead; ++lead) {
      for (int tail = 0; tail <= k.maxTail; ++tail) {
        if (lead == 1 || tail == 1) continue;  // no 1-cycle instruction
        SpcTestImage img;
        img.AddSample(0, 0x1000, std::vector<int16_t>(64, 8000), 0);
        uint8_t* d = img.dsp();
        d[0x00] = d[0x01] = 0x7F;
        d[0x03] = 0x10;
        d[0x07] = 0x7F;          // direct GAIN, full level
        img.ram()[0xF2] = 0x4C;  // DSP address at KON
        std::vector<uint8_t> program;
        Idle(program, lead);
        if (k.timer >= 0) {
          img.ram()[0xFA + k.timer] = k.divider;
          img.ram()[0xF1] = static_cast<uint8_t>(1 << k.timer);
          const auto counter = static_cast<uint8_t>(0xFD + k.timer);
          Append(program, {0xE4, counter, 0xF0, 0xFC});  // loop: MOV A,Tn ; BEQ loop
        }
        Idle(program, tail);
        Append(program, {0xE8, 0x01, 0xC4, 0xF3});  // MOV A,#1 ; MOV $F3,A
        img.SetProgram(program);
        const int ours = FirstSoundingFrame(oracle::RenderOurs(img.data(), 96));
        const int ref = FirstSoundingFrame(oracle::RenderReference(img.data(), 96));
        ASSERT_GE(ref, 0) << k.name;
        if (ours != ref && ++mismatches <= 3) {
          ADD_FAILURE() << k.name << ", lead " << lead << ", tail " << tail << ": sounds at frame "
                        << ours << ", the reference at " << ref;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << k.name;
  }
}

}  // namespace
}  // namespace hibiki::spc
