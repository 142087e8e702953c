// SPDX-License-Identifier: GPL-3.0-or-later
// The SNES audio unit: SPC700 CPU, its I/O registers and timers, 64 KiB RAM with
// the IPL ROM, and the S-DSP, run in lockstep (32 CPU cycles per 32 kHz sample).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "spc/Dsp.h"

namespace hibiki::spc {

class Apu {
 public:
  static constexpr size_t kSpcImageSize = 0x10200;  // header + RAM + DSP + extra RAM
  static constexpr int kCyclesPerSample = 32;
  static constexpr int kShortestInstruction = 2;  // cycles

  struct CpuRegs {
    uint16_t pc = 0xFFC0;
    uint8_t a = 0, x = 0, y = 0, sp = 0xEF, psw = 0x02;
  };

  Apu();
  Apu(const Apu&) = delete;
  Apu& operator=(const Apu&) = delete;

  // Power-on state running the IPL ROM.
  void Reset();
  // Loads an SPC dump image (at least kSpcImageSize bytes); false if too short.
  bool LoadSpc(std::span<const uint8_t> image);
  // Zero-fills the echo buffer when the dumped state has echo writes enabled,
  // so stale RAM under the buffer is not played back as noise.
  void ClearEchoBuffer();

  // Renders frames stereo samples at 32 kHz (interleaved L, R).
  void Generate(int16_t* stereo, size_t frames);
  // Runs the CPU only (no DSP) for the given number of cycles.
  void RunCpu(int64_t cycles);

  uint8_t* Ram() { return ram_.data(); }
  Dsp& GetDsp() { return dsp_; }
  const Dsp& GetDsp() const { return dsp_; }
  CpuRegs Registers() const;
  void SetRegisters(const CpuRegs& regs);
  bool Halted() const { return halted_; }
  // Value the main CPU presents at port 0..3.
  void WriteInputPort(int port, uint8_t value) { inPorts_[port & 3] = value; }
  uint8_t OutputPort(int port) const { return outPorts_[port & 3]; }
  uint8_t ReadMemory(uint16_t addr);
  void WriteMemory(uint16_t addr, uint8_t value);

 private:
  struct Timer {
    int period = 128;  // CPU cycles per stage-1 tick
    int64_t nextTick = 0;
    bool enabled = false;
    uint8_t target = 0;  // 0 = 256
    int divider = 0;
    uint8_t out = 0;  // 4-bit counter
  };

  // Runs the instruction whose opcode was fetched. The program counter and a
  // taken branch's extra cycles live in the caller's locals while the
  // instructions run (pc_ and cycles_ are written back around them), so the
  // next fetch does not wait on a store and reload of either.
  void Dispatch(uint8_t op, uint16_t& pc, int& extra);
  void Execute();  // one instruction, out of line
  // Runs the instructions that complete within the current sample.
  void RunToSampleEnd();
  // An instruction that starts below this address and at or above 0x0100 reads
  // its opcode and operands from plain RAM (three bytes at most).
  static constexpr uint16_t kPlainCodeEnd = 0xFFC0 - 2;
  // SLEEP or STOP (the CPU halts), a timer poll fast-forwarded, or neither
  // (the instruction is still to run).
  enum class Special { kNone, kHalted, kSkipped };
  Special RunSpecial(uint8_t op, int64_t end, uint16_t& pc, int64_t& cycles);
  // Fast-forwards a loop polling a timer counter; false when not at one.
  // Whether the instruction at PC starts "MOV A|X|Y,Tn ; BEQ back", a loop
  // polling timer counter Tn (dp 0xFD..0xFF), in four bytes of plain RAM (not
  // I/O, not under the IPL ROM). Checked in line: most such loads are not one.
  [[gnu::always_inline]] bool AtTimerPoll(uint16_t pc, uint8_t& dp) const {
    if (flagP_ || pc >= 0xFFB0 || static_cast<uint16_t>(pc - 0xED) < 0x13) return false;
    dp = ram_[pc + 1];
    return dp >= 0xFD && ram_[pc + 2] == 0xF0 && ram_[pc + 3] == 0xFC;
  }
  // Fast-forwards such a loop (op is its load) by the passes that surely read
  // 0; false when there are too few of them.
  bool SkipTimerWait(uint8_t op, uint8_t dp);
  void CatchUpTimer(Timer& t);
  uint8_t ReadIo(int addr);
  void WriteIo(int addr, uint8_t value);
  void WriteControl(uint8_t value);

  // The memory accessors sit on every instruction's path: always inlined.
  [[gnu::always_inline]] uint8_t Read(uint16_t addr) {
    if (static_cast<uint16_t>(addr - 0xF0) < 0x10) return ReadIo(addr);
    if (addr >= 0xFFC0 && iplEnabled_) return kIplRom[addr - 0xFFC0];
    return ram_[addr];
  }
  [[gnu::always_inline]] void Write(uint16_t addr, uint8_t value) {
    if (static_cast<uint16_t>(addr - 0xF0) < 0x10) WriteIo(addr, value);
    ram_[addr] = value;
  }
  [[gnu::always_inline]] uint8_t Fetch(uint16_t& pc) { return Read(pc++); }
  // The opcode at pc without the side effects of an I/O read.
  uint8_t PeekOpcode(uint16_t pc) const {
    if (pc >= 0xFFC0 && iplEnabled_) return kIplRom[pc - 0xFFC0];
    return ram_[pc];
  }
  [[gnu::always_inline]] uint16_t Fetch16(uint16_t& pc) {
    const uint8_t lo = Fetch(pc);
    return static_cast<uint16_t>(lo | Fetch(pc) << 8);
  }
  uint16_t Dp(uint8_t offset) const { return static_cast<uint16_t>((flagP_ ? 0x100 : 0) | offset); }
  [[gnu::always_inline]] uint16_t ReadDp16(uint8_t offset) {
    const uint8_t lo = Read(Dp(offset));
    return static_cast<uint16_t>(lo | Read(Dp(static_cast<uint8_t>(offset + 1))) << 8);
  }
  void WriteDp16(uint8_t offset, uint16_t v) {
    Write(Dp(offset), static_cast<uint8_t>(v));
    Write(Dp(static_cast<uint8_t>(offset + 1)), static_cast<uint8_t>(v >> 8));
  }
  void Push(uint8_t v) { Write(static_cast<uint16_t>(0x100 | sp_--), v); }
  uint8_t Pop() { return Read(static_cast<uint16_t>(0x100 | ++sp_)); }
  void SetNZ(uint8_t v) { n_ = z_ = v; }
  void SetNZ16(uint16_t v) {
    n_ = static_cast<uint8_t>(v >> 8);
    z_ = v ? 1 : 0;
  }
  uint8_t Psw() const;
  void SetPsw(uint8_t v);
  // A taken branch costs two more cycles, added to extra (a branch ends its
  // instruction, so nothing in it reads the cycle count after).
  [[gnu::always_inline]] void Branch(uint16_t& pc, int& extra, bool taken) {
    const auto rel = static_cast<int8_t>(Fetch(pc));
    if (taken) {
      pc = static_cast<uint16_t>(pc + rel);
      extra += 2;
    }
  }
  template <int kGroup>
  uint8_t Alu(uint8_t a, uint8_t b);
  template <int kGroup, int kMode>
  void AluOp(uint16_t& pc);
  template <int kRow>
  void TableCall(uint16_t& pc);  // TCALL n
  template <int kRow>
  void SetOrClearBit(uint16_t& pc);  // SET1 / CLR1 dp.bit
  template <int kRow>
  void BranchOnBit(uint16_t& pc, int& extra);  // BBS / BBC dp.bit, rel

  uint8_t Adc(uint8_t a, uint8_t b);
  uint8_t Sbc(uint8_t a, uint8_t b) { return Adc(a, static_cast<uint8_t>(~b)); }
  void Cmp(uint8_t a, uint8_t b);
  uint8_t Asl(uint8_t v);
  uint8_t Rol(uint8_t v);
  uint8_t Lsr(uint8_t v);
  uint8_t Ror(uint8_t v);

  static const std::array<uint8_t, 64> kIplRom;
  static const std::array<uint8_t, 256> kCycles;
  static constexpr uint8_t kCycleMask = 0x7F;
  static constexpr uint8_t kSpecialOp = 0x80;

  std::array<uint8_t, 0x10000> ram_{};
  Dsp dsp_{ram_.data()};

  // CPU state; N is bit 7 of n_, Z is set when z_ is 0.
  uint16_t pc_ = 0xFFC0;
  uint8_t a_ = 0, x_ = 0, y_ = 0, sp_ = 0xEF;
  uint8_t n_ = 0, z_ = 1;
  bool flagV_ = false, flagP_ = false, flagB_ = false, flagH_ = false, flagI_ = false;
  bool flagC_ = false;
  bool halted_ = false;

  int64_t cycles_ = 0;       // cycles executed
  int64_t sampleClock_ = 0;  // end of the sample being run
  // How far a timer poll may be fast-forwarded: the end of the last sample the
  // current Generate call renders (the end of the sample otherwise).
  int64_t skipHorizon_ = 0;
  std::array<Timer, 3> timers_{};
  bool iplEnabled_ = true;
  uint8_t dspAddr_ = 0;
  std::array<uint8_t, 4> inPorts_{};
  std::array<uint8_t, 4> outPorts_{};
};

}  // namespace hibiki::spc
