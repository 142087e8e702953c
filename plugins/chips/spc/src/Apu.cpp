// SPDX-License-Identifier: GPL-3.0-or-later
#include "spc/Apu.h"

#include <algorithm>

namespace hibiki::spc {

const std::array<uint8_t, 64> Apu::kIplRom = {
    0xCD, 0xEF, 0xBD, 0xE8, 0x00, 0xC6, 0x1D, 0xD0, 0xFC, 0x8F, 0xAA, 0xF4, 0x8F, 0xBB, 0xF5, 0x78,
    0xCC, 0xF4, 0xD0, 0xFB, 0x2F, 0x19, 0xEB, 0xF4, 0xD0, 0xFC, 0x7E, 0xF4, 0xD0, 0x0B, 0xE4, 0xF5,
    0xCB, 0xF4, 0xD7, 0x00, 0xFC, 0xD0, 0xF3, 0xAB, 0x01, 0x10, 0xEF, 0x7E, 0xF4, 0x10, 0xEB, 0xBA,
    0xF6, 0xDA, 0x00, 0xBA, 0xF4, 0xC4, 0xF4, 0xDD, 0x5D, 0xD0, 0xDB, 0x1F, 0x00, 0x00, 0xC0, 0xFF};

// Base cycles per opcode (conditional branches add 2 when taken; SLEEP and
// STOP halt and are counted as 2), in the low bits (kCycleMask). kSpecialOp
// marks the opcodes the run loop looks at before running them: SLEEP, STOP
// and MOV A|X|Y,dp (a possible timer poll).
const std::array<uint8_t, 256> Apu::kCycles = {
    2, 8,    4,  5, 3, 4,    3, 6, 2, 6, 5, 4, 5, 4, 6,    8, 2, 8, 4, 5, 4,    5,    5, 6, 5, 5,
    6, 5,    2,  2, 4, 6,    2, 8, 4, 5, 3, 4, 3, 6, 2,    6, 5, 4, 5, 4, 5,    4,    2, 8, 4, 5,
    4, 5,    5,  6, 5, 5,    6, 5, 2, 2, 3, 8, 2, 8, 4,    5, 3, 4, 3, 6, 2,    6,    4, 4, 5, 4,
    6, 6,    2,  8, 4, 5,    4, 5, 5, 6, 5, 5, 4, 5, 2,    2, 4, 3, 2, 8, 4,    5,    3, 4, 3, 6,
    2, 6,    4,  4, 5, 4,    5, 5, 2, 8, 4, 5, 4, 5, 5,    6, 5, 5, 5, 5, 2,    2,    3, 6, 2, 8,
    4, 5,    3,  4, 3, 6,    2, 6, 5, 4, 5, 2, 4, 5, 2,    8, 4, 5, 4, 5, 5,    6,    5, 5, 5, 5,
    2, 2,    12, 5, 3, 8,    4, 5, 3, 4, 3, 6, 2, 6, 4,    4, 5, 2, 4, 4, 2,    8,    4, 5, 4, 5,
    5, 6,    5,  5, 5, 5,    2, 2, 3, 4, 3, 8, 4, 5, 4,    5, 4, 7, 2, 5, 6,    4,    5, 2, 4, 9,
    2, 8,    4,  5, 5, 6,    6, 7, 4, 5, 5, 5, 2, 2, 6,    3, 2, 8, 4, 5, 0x83, 4,    3, 6, 2, 4,
    5, 0x83, 4,  3, 4, 0x82, 2, 8, 4, 5, 4, 5, 5, 6, 0x83, 4, 5, 4, 2, 2, 4,    0x82,
};

Apu::Apu() { Reset(); }

void Apu::Reset() {
  ram_.fill(0);
  dsp_.Reset();
  pc_ = 0xFFC0;
  a_ = x_ = y_ = 0;
  sp_ = 0xEF;
  SetPsw(0x02);
  halted_ = false;
  cycles_ = 0;
  sampleClock_ = 0;
  skipHorizon_ = 0;
  timers_ = {};
  timers_[2].period = 16;
  iplEnabled_ = true;
  dspAddr_ = 0;
  inPorts_ = {};
  outPorts_ = {};
  ram_[0xF1] = 0x80;
}

// A dump records neither where the CPU stood inside the 32-cycle sample nor
// the phase of the timers' 8 kHz / 64 kHz stages. Every player has to choose;
// these are the choices of the established SPC players, measured with probe
// programs that key on a voice at each cycle offset after load, free-running
// and after waiting on each timer. With them, notes keyed on near a 16 kHz
// poll land on the same poll as there (one poll apart is audible as a
// two-sample shift of the whole note).
constexpr int64_t kLoadCpuStart = 130;   // cycle at which the CPU runs its first instruction
constexpr int64_t kLoadTimerTick = 128;  // first stage tick of every timer

bool Apu::LoadSpc(std::span<const uint8_t> image) {
  if (image.size() < kSpcImageSize) return false;
  Reset();
  std::copy_n(image.begin() + 0x100, 0x10000, ram_.begin());
  std::copy_n(image.begin() + 0x101C0, 64, ram_.begin() + 0xFFC0);
  dsp_.Load(image.data() + 0x10100);
  CpuRegs regs;
  regs.pc = static_cast<uint16_t>(image[0x25] | image[0x26] << 8);
  regs.a = image[0x27];
  regs.x = image[0x28];
  regs.y = image[0x29];
  regs.psw = image[0x2A];
  regs.sp = image[0x2B];
  SetRegisters(regs);

  // I/O state as last written by the program.
  const uint8_t control = ram_[0xF1];
  iplEnabled_ = (control & 0x80) != 0;
  for (int t = 0; t < 3; ++t) {
    Timer& tm = timers_[static_cast<size_t>(t)];
    tm.enabled = (control >> t) & 1;
    tm.target = ram_[0xFA + t];
    tm.out = ram_[0xFD + t] & 0x0F;
    tm.divider = 0;
    tm.nextTick = kLoadTimerTick;
  }
  // The CPU resumes a little after the sample clock and the timers.
  cycles_ = kLoadCpuStart;
  dspAddr_ = ram_[0xF2];
  for (int p = 0; p < 4; ++p) {
    inPorts_[static_cast<size_t>(p)] = ram_[0xF4 + p];
    outPorts_[static_cast<size_t>(p)] = ram_[0xF4 + p];
  }
  return true;
}

void Apu::ClearEchoBuffer() {
  const uint8_t* regs = dsp_.Registers();
  if (regs[0x6C] & 0x20) return;
  const int start = regs[0x6D] * 0x100;
  const int length = std::max(4, (regs[0x7D] & 0x0F) * 0x800);
  for (int i = 0; i < length; ++i) ram_[static_cast<size_t>((start + i) & 0xFFFF)] = 0;
}

Apu::CpuRegs Apu::Registers() const {
  CpuRegs r;
  r.pc = pc_;
  r.a = a_;
  r.x = x_;
  r.y = y_;
  r.sp = sp_;
  r.psw = Psw();
  return r;
}

void Apu::SetRegisters(const CpuRegs& r) {
  pc_ = r.pc;
  a_ = r.a;
  x_ = r.x;
  y_ = r.y;
  sp_ = r.sp;
  SetPsw(r.psw);
  halted_ = false;
}

uint8_t Apu::Psw() const {
  return static_cast<uint8_t>((n_ & 0x80) | (flagV_ << 6) | (flagP_ << 5) | (flagB_ << 4) |
                              (flagH_ << 3) | (flagI_ << 2) | ((z_ == 0) << 1) | flagC_);
}

void Apu::SetPsw(uint8_t v) {
  n_ = v & 0x80;
  z_ = (v & 0x02) ? 0 : 1;
  flagV_ = v & 0x40;
  flagP_ = v & 0x20;
  flagB_ = v & 0x10;
  flagH_ = v & 0x08;
  flagI_ = v & 0x04;
  flagC_ = v & 0x01;
}

uint8_t Apu::ReadMemory(uint16_t addr) { return Read(addr); }
void Apu::WriteMemory(uint16_t addr, uint8_t value) { Write(addr, value); }

// Counters are sampled this many cycles before the reading instruction ends;
// this places timer ticks at their fixed slot inside the 32-cycle sample.
constexpr int64_t kTimerLag = 3;

void Apu::CatchUpTimer(Timer& t) {
  const int64_t now = cycles_ - kTimerLag;
  if (now < t.nextTick) return;
  const int target = t.target ? t.target : 256;
  // Programs poll their timers constantly, so usually one or two ticks are due.
  if (now - t.nextTick < 8 * static_cast<int64_t>(t.period)) {
    do {
      t.nextTick += t.period;
      if (t.enabled && ++t.divider >= target) {
        t.divider = 0;
        t.out = static_cast<uint8_t>((t.out + 1) & 0x0F);
      }
    } while (now >= t.nextTick);
    return;
  }
  const int64_t ticks = (now - t.nextTick) / t.period + 1;
  t.nextTick += ticks * t.period;
  if (!t.enabled) return;
  const int64_t total = t.divider + ticks;
  t.out = static_cast<uint8_t>((t.out + total / target) & 0x0F);
  t.divider = static_cast<int>(total % target);
}

uint8_t Apu::ReadIo(int addr) {
  switch (addr) {
    case 0xF2: return dspAddr_;
    case 0xF3: return dsp_.Read(dspAddr_ & 0x7F);
    case 0xF4:
    case 0xF5:
    case 0xF6:
    case 0xF7: return inPorts_[static_cast<size_t>(addr - 0xF4)];
    case 0xF8:
    case 0xF9: return ram_[static_cast<size_t>(addr)];
    case 0xFD:
    case 0xFE:
    case 0xFF: {
      Timer& t = timers_[static_cast<size_t>(addr - 0xFD)];
      CatchUpTimer(t);
      const uint8_t v = t.out;
      t.out = 0;
      return v;
    }
    default: return 0;  // TEST, CONTROL and the dividers are write-only
  }
}

void Apu::WriteControl(uint8_t value) {
  for (int i = 0; i < 3; ++i) {
    Timer& t = timers_[static_cast<size_t>(i)];
    CatchUpTimer(t);
    const bool on = (value >> i) & 1;
    if (on && !t.enabled) {
      t.divider = 0;
      t.out = 0;
    }
    t.enabled = on;
  }
  if (value & 0x10) inPorts_[0] = inPorts_[1] = 0;
  if (value & 0x20) inPorts_[2] = inPorts_[3] = 0;
  iplEnabled_ = (value & 0x80) != 0;
}

void Apu::WriteIo(int addr, uint8_t value) {
  switch (addr) {
    case 0xF1: WriteControl(value); break;
    case 0xF2: dspAddr_ = value; break;
    case 0xF3:
      if (dspAddr_ < 0x80) dsp_.Write(dspAddr_, value);
      break;
    case 0xF4:
    case 0xF5:
    case 0xF6:
    case 0xF7: outPorts_[static_cast<size_t>(addr - 0xF4)] = value; break;
    case 0xFA:
    case 0xFB:
    case 0xFC: {
      Timer& t = timers_[static_cast<size_t>(addr - 0xFA)];
      CatchUpTimer(t);
      t.target = value;
      break;
    }
    default: break;  // TEST and the read-only counters
  }
}

void Apu::RunCpu(int64_t cycles) {
  const int64_t end = cycles_ + cycles;
  while (cycles_ < end && !halted_) Execute();
  if (halted_) cycles_ = std::max(cycles_, end);
  sampleClock_ = skipHorizon_ = cycles_;
}

[[gnu::noinline]] bool Apu::SkipTimerWait(uint8_t op, uint8_t dp) {
  // The loop "MOV A|X|Y,Tn ; BEQ back" reads a timer counter until it becomes
  // non-zero. Each pass takes 7 cycles and, while the counter reads 0, only
  // leaves the register at 0 with Z set: passes that surely read 0 are done at
  // once, exactly as the CPU would do them.
  constexpr int kPass = 7;
  constexpr int kReadCycles = 3;
  const int64_t passes = (skipHorizon_ - cycles_) / kPass;
  if (passes < 2) return false;
  Timer& t = timers_[static_cast<size_t>(dp - 0xFD)];
  const int64_t start = cycles_;
  cycles_ = start + kReadCycles;  // the time of the first read
  CatchUpTimer(t);
  int64_t zeroReads = passes;
  if (t.out != 0) {
    zeroReads = 0;
  } else if (t.enabled) {
    const int target = t.target ? t.target : 256;
    const int64_t firstCount = t.nextTick + int64_t{target - t.divider - 1} * t.period;
    const int64_t firstRead = cycles_ - kTimerLag;
    zeroReads = std::min<int64_t>(passes, (firstCount - firstRead + kPass - 1) / kPass);
  }
  if (zeroReads <= 0) {
    cycles_ = start;
    return false;
  }
  cycles_ = start + zeroReads * kPass;
  if (op == 0xE4)
    a_ = 0;
  else if (op == 0xF8)
    x_ = 0;
  else
    y_ = 0;
  SetNZ(0);
  return true;
}

uint8_t Apu::Adc(uint8_t a, uint8_t b) {
  const int r = a + b + (flagC_ ? 1 : 0);
  flagV_ = (~(a ^ b) & (a ^ r) & 0x80) != 0;
  flagH_ = ((a ^ b ^ r) & 0x10) != 0;
  flagC_ = r > 0xFF;
  SetNZ(static_cast<uint8_t>(r));
  return static_cast<uint8_t>(r);
}

void Apu::Cmp(uint8_t a, uint8_t b) {
  const int r = a - b;
  flagC_ = r >= 0;
  SetNZ(static_cast<uint8_t>(r));
}

uint8_t Apu::Asl(uint8_t v) {
  flagC_ = v & 0x80;
  v = static_cast<uint8_t>(v << 1);
  SetNZ(v);
  return v;
}
uint8_t Apu::Rol(uint8_t v) {
  const bool c = flagC_;
  flagC_ = v & 0x80;
  v = static_cast<uint8_t>(v << 1 | c);
  SetNZ(v);
  return v;
}
uint8_t Apu::Lsr(uint8_t v) {
  flagC_ = v & 1;
  v = static_cast<uint8_t>(v >> 1);
  SetNZ(v);
  return v;
}
uint8_t Apu::Ror(uint8_t v) {
  const bool c = flagC_;
  flagC_ = v & 1;
  v = static_cast<uint8_t>(v >> 1 | c << 7);
  SetNZ(v);
  return v;
}

}  // namespace hibiki::spc
