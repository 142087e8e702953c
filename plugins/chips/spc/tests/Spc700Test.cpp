// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "spc/Apu.h"

namespace hibiki::spc {
namespace {

// Runs a program placed at 0x0200 (with IPL ROM unmapped) until it halts on SLEEP.
struct Machine {
  Apu apu;
  explicit Machine(std::initializer_list<uint8_t> code, uint8_t psw = 0) {
    apu.WriteMemory(0xF1, 0x00);
    uint16_t at = 0x200;
    for (uint8_t b : code) apu.Ram()[at++] = b;
    apu.Ram()[at] = 0xEF;  // SLEEP
    Apu::CpuRegs r;
    r.pc = 0x200;
    r.psw = psw;
    apu.SetRegisters(r);
    apu.RunCpu(100000);
  }
  Apu::CpuRegs regs() const { return apu.Registers(); }
};

struct AluCase {
  const char* name;
  std::vector<uint8_t> code;
  uint8_t a;
  uint8_t psw;  // N V . . H . Z C, compared under the mask
  uint8_t mask;
};

TEST(Spc700, ArithmeticFlags) {
  const AluCase cases[] = {
      {"adc overflow", {0xE8, 0x7F, 0x88, 0x01}, 0x80, 0xC8, 0xCB},
      {"adc carry zero", {0xE8, 0xFF, 0x88, 0x01}, 0x00, 0x0B, 0xCB},
      {"sbc borrow", {0x80, 0xE8, 0x00, 0xA8, 0x01}, 0xFF, 0x80, 0xC3},
      {"cmp equal", {0xE8, 0x42, 0x68, 0x42}, 0x42, 0x03, 0x83},
      {"xcn", {0xE8, 0x1E, 0x9F}, 0xE1, 0x80, 0x82},
      {"daa", {0x60, 0xE8, 0x15, 0x88, 0x27, 0xDF}, 0x42, 0x00, 0x83},
      {"asl carry", {0xE8, 0x81, 0x1C}, 0x02, 0x01, 0x83},
  };
  for (const auto& c : cases) {
    Apu apu;
    apu.WriteMemory(0xF1, 0);
    uint16_t at = 0x200;
    for (uint8_t b : c.code) apu.Ram()[at++] = b;
    apu.Ram()[at] = 0xEF;
    Apu::CpuRegs r;
    r.pc = 0x200;
    r.psw = 0;
    apu.SetRegisters(r);
    apu.RunCpu(1000);
    EXPECT_EQ(apu.Registers().a, c.a) << c.name;
    EXPECT_EQ(apu.Registers().psw & c.mask, c.psw) << c.name;
    EXPECT_TRUE(apu.Halted()) << c.name;
  }
}

TEST(Spc700, MulDivAndWordOps) {
  // MOV A,#200; MOV Y,#3; MUL? (Y*A) -> YA = 600
  Machine mul({0xE8, 200, 0x8D, 3, 0xCF});
  EXPECT_EQ(mul.regs().a, 600 & 0xFF);
  EXPECT_EQ(mul.regs().y, 600 >> 8);
  // YA = 0x1234 / X = 0x10 -> A = 0x23, Y = 0x04
  Machine div({0xE8, 0x34, 0x8D, 0x12, 0xCD, 0x10, 0x9E});
  EXPECT_EQ(div.regs().a, 0x23);
  EXPECT_EQ(div.regs().y, 0x04);
  // Division by zero gives the chip's values and never traps.
  Machine div0({0xE8, 0x34, 0x8D, 0x12, 0xCD, 0x00, 0x9E});
  EXPECT_EQ(div0.regs().a, 0xFF - 0x12);
  EXPECT_EQ(div0.regs().y, 0x34);
  // MOVW YA,dp ; ADDW YA,dp with dp words 0x10=0x1FFF, 0x12=0x0001
  Machine addw({0x8F, 0xFF, 0x10, 0x8F, 0x1F, 0x11, 0x8F, 0x01, 0x12, 0x8F, 0x00, 0x13, 0xBA, 0x10,
                0x7A, 0x12});
  EXPECT_EQ(addw.regs().a, 0x00);
  EXPECT_EQ(addw.regs().y, 0x20);
  EXPECT_TRUE(addw.regs().psw & 0x08);  // half carry out of bit 11
}

TEST(Spc700, CallsStackAndBitBranches) {
  // CALL 0x0300 (which does INC A; RET), then SET1 0x20.3 ; BBS 0x20.3,+2 ; INC A ; INC A ; INC A
  Apu apu;
  apu.WriteMemory(0xF1, 0);
  const uint8_t main[] = {0x3F, 0x00, 0x03, 0x62, 0x20, 0x63, 0x20, 0x02, 0xBC, 0xBC, 0xBC, 0xEF};
  const uint8_t sub[] = {0xBC, 0x6F};
  std::copy(std::begin(main), std::end(main), apu.Ram() + 0x200);
  std::copy(std::begin(sub), std::end(sub), apu.Ram() + 0x300);
  Apu::CpuRegs r;
  r.pc = 0x200;
  r.sp = 0xEF;
  apu.SetRegisters(r);
  apu.RunCpu(1000);
  EXPECT_EQ(apu.Registers().a,
            2);  // one from the call, one after the skipped pair... minus skipped
  EXPECT_EQ(apu.Registers().sp, 0xEF);
  EXPECT_EQ(apu.Ram()[0x20], 0x08);
}

TEST(Spc700, TimerCountsAtItsDivider) {
  // Timer 2 (64 kHz) with divider 4: 1600 cycles = 100 ticks = 25 counts (4-bit: 9).
  Apu apu;
  apu.WriteMemory(0xF1, 0);
  apu.WriteMemory(0xFC, 4);
  apu.WriteMemory(0xF1, 0x04);
  const uint8_t loop[] = {0x2F, 0xFE};  // BRA self
  std::copy(std::begin(loop), std::end(loop), apu.Ram() + 0x200);
  Apu::CpuRegs r;
  r.pc = 0x200;
  apu.SetRegisters(r);
  apu.RunCpu(1600);
  EXPECT_EQ(apu.ReadMemory(0xFF), 25 & 0x0F);
  EXPECT_EQ(apu.ReadMemory(0xFF), 0);  // reading clears
}

TEST(Spc700, IplRomRegionSwitch) {
  Apu apu;
  apu.Ram()[0xFFC0] = 0x12;
  EXPECT_EQ(apu.ReadMemory(0xFFC0), 0xCD);  // ROM visible after reset
  apu.WriteMemory(0xF1, 0x00);
  EXPECT_EQ(apu.ReadMemory(0xFFC0), 0x12);
}

TEST(Spc700, IplBootHandshakeRuns) {
  Apu apu;  // runs the boot ROM from reset
  apu.RunCpu(20000);
  EXPECT_EQ(apu.OutputPort(0), 0xAA);
  EXPECT_EQ(apu.OutputPort(1), 0xBB);
}

// A voice playing a looping constant block at full direct GAIN, keyed on by
// the program at 0x0200 before it runs `tail` (SLEEP, or a jump-to-self), with
// timer 0 counting every 128 cycles.
std::vector<int16_t> KeyOnThen(Apu& apu, std::initializer_list<uint8_t> tail, size_t frames) {
  Dsp& dsp = apu.GetDsp();
  uint8_t* ram = apu.Ram();
  dsp.Write(0x6C, 0x20);  // unmuted, echo writes off
  dsp.Write(0x0C, 0x7F);
  dsp.Write(0x1C, 0x7F);
  dsp.Write(0x00, 0x7F);
  dsp.Write(0x01, 0x7F);
  dsp.Write(0x03, 0x10);
  dsp.Write(0x07, 0x7F);
  dsp.Write(0x5D, 0x03);  // directory at 0x0300: sample 0 at 0x1000
  ram[0x301] = ram[0x303] = 0x10;
  ram[0x1000] = 0xC3;  // shift 12, loop + end
  std::fill(ram + 0x1001, ram + 0x1009, uint8_t{0x11});
  apu.WriteMemory(0xFA, 1);
  apu.WriteMemory(0xF1, 0x01);
  std::vector<uint8_t> code = {0x8F, 0x4C, 0xF2, 0x8F, 0x01, 0xF3};  // KON = 1
  code.insert(code.end(), tail);
  std::copy(code.begin(), code.end(), ram + 0x200);
  Apu::CpuRegs r;
  r.pc = 0x200;
  apu.SetRegisters(r);
  std::vector<int16_t> out(2 * frames);
  apu.Generate(out.data(), frames);
  return out;
}

TEST(Spc700, SleepHaltsTheCpuWhileTheDspAndTimersRunOn) {
  constexpr size_t kFrames = 2000;
  Apu sleeping;
  const auto slept = KeyOnThen(sleeping, {0xEF}, kFrames);
  Apu looping;
  const auto looped = KeyOnThen(looping, {0x2F, 0xFE}, kFrames);
  EXPECT_TRUE(sleeping.Halted());
  EXPECT_FALSE(looping.Halted());
  // The voice sounds and the halted CPU changes nothing in the output.
  EXPECT_NE(*std::max_element(slept.begin(), slept.end()), 0);
  EXPECT_EQ(slept, looped);
  // Time goes on while halted: timer 0 counts once per 4 samples.
  sleeping.ReadMemory(0xFD);  // clears the counter
  for (int i = 0; i < 5; ++i) {
    int16_t four[8];
    sleeping.Generate(four, 4);
    EXPECT_EQ(sleeping.ReadMemory(0xFD), 1) << "after " << (i + 1) * 4 << " samples";
  }
  EXPECT_EQ(sleeping.Registers().pc, 0x206);  // stays on the SLEEP
}

TEST(Spc700, TimerWaitsSpanningSamplesGiveTheSameRunWhateverTheCallSizes) {
  // A song's usual main loop: wait on timer 0 ("MOV A,T0 ; BEQ back"), then
  // bump a counter and write it to the voice's volume. In one long call a wait
  // is fast-forwarded across the samples it spans; in calls of one sample it
  // never crosses a sample end. Both runs are the same, sample for sample.
  auto song = [](Apu& apu, uint8_t target) {
    KeyOnThen(apu, {0x2F, 0xFE}, 0);
    apu.WriteMemory(0xF1, 0);
    apu.WriteMemory(0xFA, target);
    apu.WriteMemory(0xF1, 0x01);
    const uint8_t loop[] = {0x8F, 0x4C, 0xF2, 0x8F, 0x01, 0xF3,  // KON = 1
                            0xE4, 0xFD, 0xF0, 0xFC,              // wait on T0
                            0xAB, 0x20,                          // INC $20
                            0x8F, 0x00, 0xF2,                    // DSP address: VOL(L) of voice 0
                            0xE4, 0x20, 0xC4, 0xF3,              // VOL(L) = $20
                            0x2F, 0xF1};                         // back to the wait
    std::copy(std::begin(loop), std::end(loop), apu.Ram() + 0x400);
    Apu::CpuRegs r;
    r.pc = 0x400;
    apu.SetRegisters(r);
  };
  for (const uint8_t target : {uint8_t{1}, uint8_t{7}, uint8_t{40}, uint8_t{0}}) {
    constexpr size_t kFrames = 12000;
    Apu whole;
    song(whole, target);
    std::vector<int16_t> once(2 * kFrames);
    whole.Generate(once.data(), kFrames);
    Apu steps;
    song(steps, target);
    std::vector<int16_t> stepped(2 * kFrames);
    for (size_t at = 0; at < kFrames; ++at) steps.Generate(stepped.data() + 2 * at, 1);
    EXPECT_NE(whole.Ram()[0x20], 0) << "target " << int{target};
    EXPECT_EQ(once, stepped) << "target " << int{target};
    EXPECT_EQ(whole.Registers().pc, steps.Registers().pc) << "target " << int{target};
    EXPECT_EQ(0, std::memcmp(whole.Ram(), steps.Ram(), 0x10000)) << "target " << int{target};
    EXPECT_EQ(0, std::memcmp(whole.GetDsp().Registers(), steps.GetDsp().Registers(), 128));
  }
}

TEST(Spc700, GarbageProgramsRunInStepWithTheSampleClock) {
  // Random bytes as program, data and I/O writes: whatever runs, every call
  // returns its frames, runs are repeatable, and how the frames are split
  // into calls changes nothing (no instruction is lost or run twice at a
  // call boundary).
  for (uint32_t seed : {12345u, 777u, 0xC0FFEEu}) {
    auto garbage = [seed](Apu& apu) {
      uint32_t state = seed;
      for (int i = 0; i < 0x10000; ++i) {
        state = state * 1103515245u + 12345u;
        apu.Ram()[i] = static_cast<uint8_t>(state >> 16);
      }
      apu.WriteMemory(0xF1, 0);
      Apu::CpuRegs r;
      r.pc = static_cast<uint16_t>(seed);
      apu.SetRegisters(r);
    };
    constexpr size_t kFrames = 8000;
    Apu whole;
    garbage(whole);
    std::vector<int16_t> once(2 * kFrames);
    whole.Generate(once.data(), kFrames);

    Apu pieces;
    garbage(pieces);
    std::vector<int16_t> split(2 * kFrames);
    for (size_t at = 0, n = 1; at < kFrames; at += n, n = n % 7 + 1) {
      n = std::min(n, kFrames - at);
      pieces.Generate(split.data() + 2 * at, n);
    }
    EXPECT_EQ(once, split) << "seed " << seed;
    EXPECT_EQ(whole.Registers().pc, pieces.Registers().pc) << "seed " << seed;
    EXPECT_EQ(0, std::memcmp(whole.Ram(), pieces.Ram(), 0x10000)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace hibiki::spc
