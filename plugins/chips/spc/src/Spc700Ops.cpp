// SPDX-License-Identifier: GPL-3.0-or-later
// SPC700 instruction set: Apu::Dispatch runs one fetched instruction;
// Apu::Execute and the sample loop (Apu::Generate, Apu::RunToSampleEnd) drive
// it.
#include <algorithm>

#include "spc/Apu.h"

namespace hibiki::spc {

// The ALU block: OR, AND, EOR, CMP, ADC, SBC (kGroup 0..5) in rows 0x0..0xB,
// columns 4..9; kMode is (row & 1) << 4 | column.
template <int kGroup>
[[gnu::always_inline]] inline uint8_t Apu::Alu(uint8_t a, uint8_t b) {
  // The result goes back to the caller, which decides where it is stored; only the flags are
  // updated here.
  if constexpr (kGroup == 0) {
    a |= b;
    SetNZ(a);
    return a;
  } else if constexpr (kGroup == 1) {
    a &= b;
    SetNZ(a);
    return a;
  } else if constexpr (kGroup == 2) {
    a ^= b;
    SetNZ(a);
    return a;
  } else if constexpr (kGroup == 3) {
    // CMP hands a back unchanged, so AluOp can assign the result to A for every group without a
    // special case.
    Cmp(a, b);
    return a;
  } else if constexpr (kGroup == 4) {
    return Adc(a, b);
  } else {
    return Sbc(a, b);
  }
}

// Works out one instruction's operands and applies Alu. Modes 0x09, 0x18 and 0x19 combine two
// operands and store into memory; the other modes combine A with one memory byte and store into A.
template <int kGroup, int kMode>
[[gnu::always_inline]] inline void Apu::AluOp(uint16_t& pc) {
  if constexpr (kMode == 0x09 || kMode == 0x18 || kMode == 0x19) {
    uint8_t operand;
    uint16_t addr;
    if constexpr (kMode == 0x09) {  // dd, ds (source first)
      // Operand bytes must be consumed in stream order. For 09 20 30, the byte at direct page
      // offset 0x20 is ORed into the one at 0x30; swapping these two statements would swap source
      // and destination.
      operand = Read(Dp(Fetch(pc)));
      addr = Dp(Fetch(pc));
    } else if constexpr (kMode == 0x18) {  // dp, #imm (immediate first)
      operand = Fetch(pc);
      addr = Dp(Fetch(pc));
    } else {  // (X), (Y)
      operand = Read(Dp(y_));
      addr = Dp(x_);
    }
    const uint8_t r = Alu<kGroup>(Read(addr), operand);
    // A compare must leave memory alone, and the target may be an I/O register, so the write is
    // left out rather than storing the old value back.
    if constexpr (kGroup != 3) Write(addr, r);
  } else {
    // The 8-bit casts keep indexing inside the direct page: operand 0xF0 with X = 0x20 gives
    // offset 0x10, not 0x110. Mode 0x07 adds X before the pointer is read, while mode 0x17 adds Y
    // to the pointer itself, with 16-bit wrap. Immediate mode 0x08 uses the operand's own address
    // and steps pc past it.
    uint16_t addr;
    if constexpr (kMode == 0x04)
      addr = Dp(Fetch(pc));
    else if constexpr (kMode == 0x05)
      addr = Fetch16(pc);
    else if constexpr (kMode == 0x06)
      addr = Dp(x_);
    else if constexpr (kMode == 0x07)
      addr = ReadDp16(static_cast<uint8_t>(Fetch(pc) + x_));
    else if constexpr (kMode == 0x08)
      addr = pc++;
    else if constexpr (kMode == 0x14)
      addr = Dp(static_cast<uint8_t>(Fetch(pc) + x_));
    else if constexpr (kMode == 0x15)
      addr = static_cast<uint16_t>(Fetch16(pc) + x_);
    else if constexpr (kMode == 0x16)
      addr = static_cast<uint16_t>(Fetch16(pc) + y_);
    else
      addr = static_cast<uint16_t>(ReadDp16(Fetch(pc)) + y_);  // 0x17
    a_ = Alu<kGroup>(a_, Read(addr));
  }
}

// Opcodes laid out in regular columns: one case per opcode, each expanding to
// the shared body with its operands fixed at compile time.
#define HIBIKI_ALU_ROW_PAIR(g)                     \
  case (g)*0x20 + 0x04: AluOp<g, 0x04>(pc); break; \
  case (g)*0x20 + 0x05: AluOp<g, 0x05>(pc); break; \
  case (g)*0x20 + 0x06: AluOp<g, 0x06>(pc); break; \
  case (g)*0x20 + 0x07: AluOp<g, 0x07>(pc); break; \
  case (g)*0x20 + 0x08: AluOp<g, 0x08>(pc); break; \
  case (g)*0x20 + 0x09: AluOp<g, 0x09>(pc); break; \
  case (g)*0x20 + 0x14: AluOp<g, 0x14>(pc); break; \
  case (g)*0x20 + 0x15: AluOp<g, 0x15>(pc); break; \
  case (g)*0x20 + 0x16: AluOp<g, 0x16>(pc); break; \
  case (g)*0x20 + 0x17: AluOp<g, 0x17>(pc); break; \
  case (g)*0x20 + 0x18: AluOp<g, 0x18>(pc); break; \
  case (g)*0x20 + 0x19:                            \
    AluOp<g, 0x19>(pc);                            \
    break;
// Expands to three opcodes of one row, so r = 0xA covers 0xA1, 0xA2 and 0xA3. It relies on the
// names pc and extra being in scope where it is used.
#define HIBIKI_BIT_ROW(r)                            \
  case (r)*0x10 + 0x01: TableCall<r>(pc); break;     \
  case (r)*0x10 + 0x02: SetOrClearBit<r>(pc); break; \
  case (r)*0x10 + 0x03: BranchOnBit<r>(pc, extra); break;

// Calls through a vector chosen by the opcode's row. The vectors run downwards: row 0 reads 0xFFDE
// and row 15 reads 0xFFC0.
template <int kRow>
[[gnu::always_inline]] inline void Apu::TableCall(uint16_t& pc) {
  // pc is already past the one-byte opcode, so it is the return address. The high byte goes first
  // because the return at 0x6F pops the low byte first.
  Push(static_cast<uint8_t>(pc >> 8));
  Push(static_cast<uint8_t>(pc));
  constexpr uint16_t kVector = static_cast<uint16_t>(0xFFDE - 2 * kRow);
  pc = static_cast<uint16_t>(Read(kVector) | Read(kVector + 1) << 8);
}

// The row encodes both bit and action: row >> 1 is the bit number, and an odd row clears. Opcode
// 0x52 is row 5, so it clears bit 2 with mask 0x04. No flags change.
template <int kRow>
[[gnu::always_inline]] inline void Apu::SetOrClearBit(uint16_t& pc) {
  const uint16_t addr = Dp(Fetch(pc));
  constexpr auto kMask = static_cast<uint8_t>(1 << (kRow >> 1));
  const uint8_t v = Read(addr);
  Write(addr, (kRow & 1) ? static_cast<uint8_t>(v & ~kMask) : static_cast<uint8_t>(v | kMask));
}

// Uses the same row encoding: opcode 0x33 is row 3, which tests bit 1 and branches when it is
// clear. The direct page byte precedes the displacement, so it has to be fetched before Branch is
// called.
template <int kRow>
[[gnu::always_inline]] inline void Apu::BranchOnBit(uint16_t& pc, int& extra) {
  const uint8_t v = Read(Dp(Fetch(pc)));
  const bool set = (v >> (kRow >> 1)) & 1;
  Branch(pc, extra, (kRow & 1) ? !set : set);
}

// On entry pc must be just past the opcode; on return it addresses the next instruction to run.
// Callers charge the table cost themselves, and extra carries back what comes on top of it.
// Registers and flags are changed directly in the members.
[[gnu::always_inline]] inline void Apu::Dispatch(uint8_t op, uint16_t& pc, int& extra) {
  // Splits a 16-bit operand into a 13-bit address and a bit number in the top three bits: 0x6123
  // gives address 0x0123 and bit 3. The address comes back through the reference, so call this in
  // a statement of its own before using addr.
  auto memBit = [ this, &pc ](uint16_t & addr) __attribute__((always_inline))->int {
    const uint16_t w = Fetch16(pc);
    addr = w & 0x1FFF;
    return w >> 13;
  };
  // The sum wraps at 8 bits, so 0xFF + 1 stores 0. Only N and Z follow the result; carry is kept,
  // which lets multi-byte loops count without losing it.
  auto incDec = [this](uint16_t addr, int delta) __attribute__((always_inline)) {
    const uint8_t v = static_cast<uint8_t>(Read(addr) + delta);
    Write(addr, v);
    SetNZ(v);
  };
  uint16_t addr = 0;
  switch (op) {
    HIBIKI_ALU_ROW_PAIR(0)
    HIBIKI_ALU_ROW_PAIR(1)
    HIBIKI_ALU_ROW_PAIR(2)
    HIBIKI_ALU_ROW_PAIR(3)
    HIBIKI_ALU_ROW_PAIR(4)
    HIBIKI_ALU_ROW_PAIR(5)
    HIBIKI_BIT_ROW(0x0)
    HIBIKI_BIT_ROW(0x1)
    HIBIKI_BIT_ROW(0x2)
    HIBIKI_BIT_ROW(0x3)
    HIBIKI_BIT_ROW(0x4)
    HIBIKI_BIT_ROW(0x5)
    HIBIKI_BIT_ROW(0x6)
    HIBIKI_BIT_ROW(0x7)
    HIBIKI_BIT_ROW(0x8)
    HIBIKI_BIT_ROW(0x9)
    HIBIKI_BIT_ROW(0xA)
    HIBIKI_BIT_ROW(0xB)
    HIBIKI_BIT_ROW(0xC)
    HIBIKI_BIT_ROW(0xD)
    HIBIKI_BIT_ROW(0xE)
    HIBIKI_BIT_ROW(0xF)
    case 0x00: break;  // NOP
    case 0xEF:         // SLEEP
    case 0xFF:         // STOP
      halted_ = true;
      // Steps back onto the opcode, so pc stays on the halting instruction and running it again
      // would halt again.
      pc--;
      break;

    // Branches.
    case 0x10: Branch(pc, extra, !(n_ & 0x80)); break;
    // n_ holds a byte whose bit 7 is the N flag, so the other bits must be masked off.
    case 0x30: Branch(pc, extra, n_ & 0x80); break;
    case 0x50: Branch(pc, extra, !flagV_); break;
    case 0x70: Branch(pc, extra, flagV_); break;
    case 0x90: Branch(pc, extra, !flagC_); break;
    case 0xB0: Branch(pc, extra, flagC_); break;
    // z_ holds a value rather than a flag: Z counts as set when z_ is 0, so BNE tests for nonzero.
    case 0xD0: Branch(pc, extra, z_ != 0); break;
    case 0xF0: Branch(pc, extra, z_ == 0); break;
    case 0x2F: {
      const int8_t rel = static_cast<int8_t>(Fetch(pc));
      // The displacement counts from the byte after the operand. At 0x0200, 2F FE leaves pc at
      // 0x0202 and then subtracts 2, jumping to itself. It is always taken, so its whole cost is
      // in the table and extra is not used.
      pc = static_cast<uint16_t>(pc + rel);
      break;
    }
    case 0x2E: {  // CBNE dp, rel
      const uint8_t v = Read(Dp(Fetch(pc)));
      // The comparison only steers the branch; unlike CMP it leaves the flags as they were.
      Branch(pc, extra, a_ != v);
      break;
    }
    case 0xDE: {  // CBNE dp+X, rel
      const uint8_t v = Read(Dp(static_cast<uint8_t>(Fetch(pc) + x_)));
      Branch(pc, extra, a_ != v);
      break;
    }
    case 0x6E: {  // DBNZ dp, rel
      addr = Dp(Fetch(pc));
      // A counter of 0 wraps to 255 and branches, so starting at 0 gives 256 passes. The flags are
      // not touched.
      const uint8_t v = static_cast<uint8_t>(Read(addr) - 1);
      Write(addr, v);
      Branch(pc, extra, v != 0);
      break;
    }
    case 0xFE:  // DBNZ Y, rel
      y_--;
      Branch(pc, extra, y_ != 0);
      break;

    // Jumps, calls and returns.
    case 0x5F: pc = Fetch16(pc); break;
    case 0x1F: {
      // X is added to the address of the pointer, not to the pointer read from there. Both this
      // sum and the address of the second byte wrap at 0xFFFF.
      const uint16_t p = static_cast<uint16_t>(Fetch16(pc) + x_);
      pc = static_cast<uint16_t>(Read(p) | Read(static_cast<uint16_t>(p + 1)) << 8);
      break;
    }
    case 0x3F: {
      // The target is fetched before the pushes so that the saved pc lies past both operand bytes:
      // a call at 0x0300 pushes 0x0303.
      const uint16_t target = Fetch16(pc);
      Push(static_cast<uint8_t>(pc >> 8));
      Push(static_cast<uint8_t>(pc));
      pc = target;
      break;
    }
    case 0x4F: {
      const uint8_t up = Fetch(pc);
      Push(static_cast<uint8_t>(pc >> 8));
      Push(static_cast<uint8_t>(pc));
      // The single operand byte selects an entry in the top page: 0xC0 calls 0xFFC0.
      pc = static_cast<uint16_t>(0xFF00 | up);
      break;
    }
    case 0x0F:  // BRK
      Push(static_cast<uint8_t>(pc >> 8));
      Push(static_cast<uint8_t>(pc));
      Push(Psw());
      flagB_ = true;
      flagI_ = false;
      pc = static_cast<uint16_t>(Read(0xFFDE) | Read(0xFFDF) << 8);
      break;
    case 0x6F: {
      // The low byte is popped in its own statement because C++ does not fix which operand of | is
      // evaluated first.
      const uint8_t l = Pop();
      pc = static_cast<uint16_t>(l | Pop() << 8);
      break;
    }
    case 0x7F: {
      // Undoes the BRK pushes in reverse: status, then low byte, then high byte of pc.
      SetPsw(Pop());
      const uint8_t l = Pop();
      pc = static_cast<uint16_t>(l | Pop() << 8);
      break;
    }

    // Stack.
    case 0x0D: Push(Psw()); break;
    case 0x2D: Push(a_); break;
    case 0x4D: Push(x_); break;
    case 0x6D: Push(y_); break;
    case 0x8E: SetPsw(Pop()); break;
    // Popping a register leaves N and Z alone, unlike the loads further down; only the pop of the
    // status byte changes flags.
    case 0xAE: a_ = Pop(); break;
    case 0xCE: x_ = Pop(); break;
    case 0xEE: y_ = Pop(); break;

    // Flags.
    case 0x20: flagP_ = false; break;
    case 0x40: flagP_ = true; break;
    case 0x60: flagC_ = false; break;
    case 0x80: flagC_ = true; break;
    case 0xA0: flagI_ = true; break;
    case 0xC0: flagI_ = false; break;
    // H is cleared together with V; there is no separate opcode here for H alone.
    case 0xE0: flagV_ = flagH_ = false; break;
    case 0xED: flagC_ = !flagC_; break;

    // Memory bit operations.
    case 0x0A: {
      const int b = memBit(addr);
      flagC_ = flagC_ || ((Read(addr) >> b) & 1);
      break;
    }
    case 0x2A: {
      const int b = memBit(addr);
      flagC_ = flagC_ || !((Read(addr) >> b) & 1);
      break;
    }
    case 0x4A: {
      const int b = memBit(addr);
      flagC_ = flagC_ && ((Read(addr) >> b) & 1);
      break;
    }
    case 0x6A: {
      const int b = memBit(addr);
      flagC_ = flagC_ && !((Read(addr) >> b) & 1);
      break;
    }
    case 0x8A: {
      const int b = memBit(addr);
      // Inequality of two booleans is an exclusive or; the comparison with 0 turns the extracted
      // bit into a boolean first.
      flagC_ = flagC_ != (((Read(addr) >> b) & 1) != 0);
      break;
    }
    case 0xAA: {
      const int b = memBit(addr);
      flagC_ = (Read(addr) >> b) & 1;
      break;
    }
    case 0xCA: {
      const int b = memBit(addr);
      const uint8_t v = Read(addr);
      // Only the addressed bit is replaced, the other seven are written back as read. With bit 3
      // and 0x41 in memory, carry set stores 0x49 and carry clear stores 0x41.
      Write(addr, static_cast<uint8_t>(flagC_ ? (v | 1 << b) : (v & ~(1 << b))));
      break;
    }
    case 0xEA: {
      const int b = memBit(addr);
      Write(addr, static_cast<uint8_t>(Read(addr) ^ (1 << b)));
      break;
    }
    case 0x0E:
    case 0x4E: {  // TSET1 / TCLR1 !abs
      addr = Fetch16(pc);
      const uint8_t v = Read(addr);
      // N and Z come from A minus the old memory value, as in a compare, but carry stays. With A =
      // 0x05 and 0x0F in memory, N is set and Z clear; TSET1 then stores 0x0F and TCLR1 stores
      // 0x0A.
      SetNZ(static_cast<uint8_t>(a_ - v));
      Write(addr, op == 0x0E ? static_cast<uint8_t>(v | a_) : static_cast<uint8_t>(v & ~a_));
      break;
    }

    // Shifts and rotates.
    case 0x0B:
      // The address is kept in addr because it serves both the read and the write; working it out
      // twice would fetch a second operand byte and leave pc wrong. The other memory shifts do the
      // same.
      addr = Dp(Fetch(pc));
      Write(addr, Asl(Read(addr)));
      break;
    case 0x0C:
      addr = Fetch16(pc);
      Write(addr, Asl(Read(addr)));
      break;
    case 0x1B:
      addr = Dp(static_cast<uint8_t>(Fetch(pc) + x_));
      Write(addr, Asl(Read(addr)));
      break;
    case 0x1C: a_ = Asl(a_); break;
    case 0x2B:
      addr = Dp(Fetch(pc));
      Write(addr, Rol(Read(addr)));
      break;
    case 0x2C:
      addr = Fetch16(pc);
      Write(addr, Rol(Read(addr)));
      break;
    case 0x3B:
      addr = Dp(static_cast<uint8_t>(Fetch(pc) + x_));
      Write(addr, Rol(Read(addr)));
      break;
    case 0x3C: a_ = Rol(a_); break;
    case 0x4B:
      addr = Dp(Fetch(pc));
      Write(addr, Lsr(Read(addr)));
      break;
    case 0x4C:
      addr = Fetch16(pc);
      Write(addr, Lsr(Read(addr)));
      break;
    case 0x5B:
      addr = Dp(static_cast<uint8_t>(Fetch(pc) + x_));
      Write(addr, Lsr(Read(addr)));
      break;
    case 0x5C: a_ = Lsr(a_); break;
    case 0x6B:
      addr = Dp(Fetch(pc));
      Write(addr, Ror(Read(addr)));
      break;
    case 0x6C:
      addr = Fetch16(pc);
      Write(addr, Ror(Read(addr)));
      break;
    case 0x7B:
      addr = Dp(static_cast<uint8_t>(Fetch(pc) + x_));
      Write(addr, Ror(Read(addr)));
      break;
    case 0x7C: a_ = Ror(a_); break;
    case 0x9F:
      // Swaps the nibbles, 0x3C becoming 0xC3. The shifts are done in int, and the cast drops the
      // bits pushed above bit 7.
      a_ = static_cast<uint8_t>(a_ >> 4 | a_ << 4);
      SetNZ(a_);
      break;

    // Increments and decrements.
    case 0x8B: incDec(Dp(Fetch(pc)), -1); break;
    case 0x8C: incDec(Fetch16(pc), -1); break;
    case 0x9B: incDec(Dp(static_cast<uint8_t>(Fetch(pc) + x_)), -1); break;
    case 0x9C: SetNZ(--a_); break;
    case 0xAB: incDec(Dp(Fetch(pc)), 1); break;
    case 0xAC: incDec(Fetch16(pc), 1); break;
    case 0xBB: incDec(Dp(static_cast<uint8_t>(Fetch(pc) + x_)), 1); break;
    case 0xBC: SetNZ(++a_); break;
    case 0x1D: SetNZ(--x_); break;
    case 0x3D: SetNZ(++x_); break;
    case 0xDC: SetNZ(--y_); break;
    case 0xFC: SetNZ(++y_); break;

    // Compares on X and Y.
    case 0x1E: Cmp(x_, Read(Fetch16(pc))); break;
    case 0x3E: Cmp(x_, Read(Dp(Fetch(pc)))); break;
    case 0xC8: Cmp(x_, Fetch(pc)); break;
    case 0x5E: Cmp(y_, Read(Fetch16(pc))); break;
    case 0x7E: Cmp(y_, Read(Dp(Fetch(pc)))); break;
    case 0xAD: Cmp(y_, Fetch(pc)); break;

    // 16-bit operations.
    case 0x1A:
    case 0x3A: {  // DECW / INCW dp
      const uint8_t d = Fetch(pc);
      // The word wraps at 16 bits, and N and Z describe all of it rather than one byte. Carry is
      // untouched.
      const uint16_t v = static_cast<uint16_t>(ReadDp16(d) + (op == 0x3A ? 1 : -1));
      WriteDp16(d, v);
      SetNZ16(v);
      break;
    }
    case 0x5A: {  // CMPW YA, dp
      const uint16_t w = ReadDp16(Fetch(pc));
      const int ya = y_ << 8 | a_;
      const int r = ya - w;
      // Carry means no borrow. With YA = 0x1234 and a word of 0x1235, r is -1, so carry is clear
      // and N is set from 0xFFFF. V and H keep their values.
      flagC_ = r >= 0;
      SetNZ16(static_cast<uint16_t>(r));
      break;
    }
    case 0x7A: {  // ADDW YA, dp
      const uint16_t w = ReadDp16(Fetch(pc));
      const int ya = y_ << 8 | a_;
      const int r = ya + w;
      // V is set when both operands share a sign that the result lacks: 0x7FFF + 1 gives 0x8000
      // and sets it. The incoming carry takes no part in the sum.
      flagV_ = (~(ya ^ w) & (ya ^ r) & 0x8000) != 0;
      // XORing both operands with the result leaves the carry into each bit, so bit 12 shows a
      // carry out of the low 12 bits.
      flagH_ = ((ya ^ w ^ r) & 0x1000) != 0;
      flagC_ = r > 0xFFFF;
      a_ = static_cast<uint8_t>(r);
      y_ = static_cast<uint8_t>(r >> 8);
      SetNZ16(static_cast<uint16_t>(r));
      break;
    }
    case 0x9A: {  // SUBW YA, dp
      const uint16_t w = ReadDp16(Fetch(pc));
      const int ya = y_ << 8 | a_;
      const int r = ya - w;
      flagV_ = ((ya ^ w) & (ya ^ r) & 0x8000) != 0;
      // H has the opposite sense to ADDW: it is set when nothing was borrowed from bit 12. 0x1000
      // - 1 borrows there, so H ends up clear.
      flagH_ = ((ya ^ w ^ r) & 0x1000) == 0;
      flagC_ = r >= 0;
      a_ = static_cast<uint8_t>(r);
      y_ = static_cast<uint8_t>(r >> 8);
      SetNZ16(static_cast<uint16_t>(r));
      break;
    }
    case 0xBA: {  // MOVW YA, dp
      const uint16_t w = ReadDp16(Fetch(pc));
      a_ = static_cast<uint8_t>(w);
      y_ = static_cast<uint8_t>(w >> 8);
      SetNZ16(w);
      break;
    }
    case 0xDA: {  // MOVW dp, YA
      const uint8_t d = Fetch(pc);
      // Storing the pair changes no flags, while loading it above sets N and Z from the whole
      // word.
      WriteDp16(d, static_cast<uint16_t>(y_ << 8 | a_));
      break;
    }
    case 0xCF: {  // MUL YA
      const uint16_t r = static_cast<uint16_t>(y_ * a_);
      a_ = static_cast<uint8_t>(r);
      y_ = static_cast<uint8_t>(r >> 8);
      // N and Z reflect the high byte only: 2 * 3 leaves Y = 0 and sets Z although the product is
      // 6.
      SetNZ(y_);
      break;
    }
    case 0x9E: {  // DIV YA, X (the chip's result also for overflow and X = 0)
      const unsigned ya = static_cast<unsigned>(y_ << 8 | a_);
      const unsigned xv = x_;
      // V is bit 8 of the quotient for a nonzero X, since the quotient reaches 256 exactly when Y
      // >= X. Both flags need the original Y, so they are taken before it is overwritten.
      flagV_ = y_ >= xv;
      flagH_ = (y_ & 15) >= (xv & 15);
      // Here the quotient is below 512, so A plus V hold all of it: 0x0310 / 2 = 0x188 gives A =
      // 0x88, V set and Y = 0. X = 0 can never pass this test, so there is no division by zero.
      if (y_ < (xv << 1)) {
        a_ = static_cast<uint8_t>(ya / xv);
        y_ = static_cast<uint8_t>(ya % xv);
      } else {
        // Y >= 2X keeps the unsigned subtraction from going below zero, and 256 - X is at least 1.
        // With X = 0 and YA = 0x1234, A becomes 255 - 0x12 = 0xED and Y becomes 0x34.
        a_ = static_cast<uint8_t>(255 - (ya - (xv << 9)) / (256 - xv));
        y_ = static_cast<uint8_t>(xv + (ya - (xv << 9)) % (256 - xv));
      }
      SetNZ(a_);
      break;
    }
    case 0xDF:  // DAA
      // Adding 0x60 leaves the low nibble as it was, so the second test still sees the original
      // digit. A sum of 0x7D from 0x45 + 0x38 becomes 0x83; 0x9A becomes 0x00 with carry set.
      if (flagC_ || a_ > 0x99) {
        a_ = static_cast<uint8_t>(a_ + 0x60);
        flagC_ = true;
      }
      if (flagH_ || (a_ & 15) > 9) a_ = static_cast<uint8_t>(a_ + 6);
      SetNZ(a_);
      break;
    case 0xBE:  // DAS
      // After a subtraction, a clear C or H means a borrow, hence the inverted tests. 0x42 - 0x15
      // leaves 0x2D with C set and H clear, and only the low correction applies, giving 0x27.
      if (!flagC_ || a_ > 0x99) {
        a_ = static_cast<uint8_t>(a_ - 0x60);
        flagC_ = false;
      }
      if (!flagH_ || (a_ & 15) > 9) a_ = static_cast<uint8_t>(a_ - 6);
      SetNZ(a_);
      break;

    // Register moves.
    case 0x5D:
      x_ = a_;
      SetNZ(x_);
      break;
    case 0x7D:
      a_ = x_;
      SetNZ(a_);
      break;
    case 0xDD:
      a_ = y_;
      SetNZ(a_);
      break;
    case 0xFD:
      y_ = a_;
      SetNZ(y_);
      break;
    case 0x9D:
      x_ = sp_;
      SetNZ(x_);
      break;
    // Setting the stack pointer leaves N and Z alone, unlike the register moves above.
    case 0xBD: sp_ = x_; break;

    // Loads.
    case 0xE8:
      a_ = Fetch(pc);
      SetNZ(a_);
      break;
    case 0xE4:
      a_ = Read(Dp(Fetch(pc)));
      SetNZ(a_);
      break;
    case 0xE5:
      a_ = Read(Fetch16(pc));
      SetNZ(a_);
      break;
    case 0xE6:
      a_ = Read(Dp(x_));
      SetNZ(a_);
      break;
    case 0xE7:
      a_ = Read(ReadDp16(static_cast<uint8_t>(Fetch(pc) + x_)));
      SetNZ(a_);
      break;
    case 0xF4:
      a_ = Read(Dp(static_cast<uint8_t>(Fetch(pc) + x_)));
      SetNZ(a_);
      break;
    case 0xF5:
      a_ = Read(static_cast<uint16_t>(Fetch16(pc) + x_));
      SetNZ(a_);
      break;
    case 0xF6:
      a_ = Read(static_cast<uint16_t>(Fetch16(pc) + y_));
      SetNZ(a_);
      break;
    case 0xF7:
      a_ = Read(static_cast<uint16_t>(ReadDp16(Fetch(pc)) + y_));
      SetNZ(a_);
      break;
    case 0xBF:
      // The old X forms the address, then X steps on and wraps from 0xFF to 0. N and Z describe
      // the loaded byte, not X.
      a_ = Read(Dp(x_++));
      SetNZ(a_);
      break;
    case 0xCD:
      x_ = Fetch(pc);
      SetNZ(x_);
      break;
    case 0xF8:
      x_ = Read(Dp(Fetch(pc)));
      SetNZ(x_);
      break;
    case 0xF9:
      // Loading X indexes with Y, and its store at 0xD9 does likewise.
      x_ = Read(Dp(static_cast<uint8_t>(Fetch(pc) + y_)));
      SetNZ(x_);
      break;
    case 0xE9:
      x_ = Read(Fetch16(pc));
      SetNZ(x_);
      break;
    case 0x8D:
      y_ = Fetch(pc);
      SetNZ(y_);
      break;
    case 0xEB:
      y_ = Read(Dp(Fetch(pc)));
      SetNZ(y_);
      break;
    case 0xFB:
      y_ = Read(Dp(static_cast<uint8_t>(Fetch(pc) + x_)));
      SetNZ(y_);
      break;
    case 0xEC:
      y_ = Read(Fetch16(pc));
      SetNZ(y_);
      break;

    // Stores.
    case 0xC4: Write(Dp(Fetch(pc)), a_); break;
    // Stores leave the flags alone, so a value can be saved between a compare and its branch.
    case 0xC5: Write(Fetch16(pc), a_); break;
    case 0xC6: Write(Dp(x_), a_); break;
    case 0xC7: Write(ReadDp16(static_cast<uint8_t>(Fetch(pc) + x_)), a_); break;
    case 0xD4: Write(Dp(static_cast<uint8_t>(Fetch(pc) + x_)), a_); break;
    case 0xD5: Write(static_cast<uint16_t>(Fetch16(pc) + x_), a_); break;
    case 0xD6: Write(static_cast<uint16_t>(Fetch16(pc) + y_), a_); break;
    case 0xD7: Write(static_cast<uint16_t>(ReadDp16(Fetch(pc)) + y_), a_); break;
    case 0xAF: Write(Dp(x_++), a_); break;
    case 0xC9: Write(Fetch16(pc), x_); break;
    case 0xD8: Write(Dp(Fetch(pc)), x_); break;
    case 0xD9: Write(Dp(static_cast<uint8_t>(Fetch(pc) + y_)), x_); break;
    case 0xCC: Write(Fetch16(pc), y_); break;
    case 0xCB: Write(Dp(Fetch(pc)), y_); break;
    case 0xDB: Write(Dp(static_cast<uint8_t>(Fetch(pc) + x_)), y_); break;
    case 0x8F: {  // MOV dp, #imm
      // The immediate precedes the address: 8F 12 34 stores 0x12 at direct page offset 0x34.
      const uint8_t imm = Fetch(pc);
      Write(Dp(Fetch(pc)), imm);
      break;
    }
    case 0xFA: {  // MOV dd, ds
      // The source offset comes first in the stream, so it is read before the destination offset
      // is fetched. No flags change.
      const uint8_t v = Read(Dp(Fetch(pc)));
      Write(Dp(Fetch(pc)), v);
      break;
    }
  }
}

#undef HIBIKI_ALU_ROW_PAIR
#undef HIBIKI_BIT_ROW

// Runs exactly one instruction from pc_, without looking at halted_ or at any sample limit.
void Apu::Execute() {
  uint16_t pc = pc_;
  const uint8_t op = Fetch(pc);
  // The table byte also carries a marker bit, so the count has to be masked out. It is added
  // before Dispatch so that timer registers see the time at which the instruction ends.
  cycles_ += kCycles[op] & kCycleMask;
  int extra = 0;
  Dispatch(op, pc, extra);
  pc_ = pc;
  cycles_ += extra;
}

// Handles the opcodes marked in the cycle table, with pc still on the opcode. kHalted means the
// instruction has been run, kSkipped that time was advanced and the caller must look at pc again,
// and kNone that the caller still has to run it.
[[gnu::always_inline]] inline Apu::Special Apu::RunSpecial(uint8_t op, int64_t end, uint16_t& pc,
                                                           int64_t& cycles) {
  if (op == 0xEF || op == 0xFF) {  // SLEEP, STOP: the CPU stops here
    cycles = end;
    // Dispatch expects pc past the opcode and its halt case steps back by one, so pc ends where it
    // began.
    ++pc;
    int extra = 0;
    Dispatch(op, pc, extra);
    return Special::kHalted;
  }
  // SkipTimerWait works on the member, so the local count is stored first and read back after a
  // skip.
  cycles_ = cycles;
  // MOV A|X|Y,dp may start a loop polling a timer.
  uint8_t dp;
  // dp has no value until AtTimerPoll supplies it, so the order of the two calls matters.
  if (AtTimerPoll(pc, dp) && SkipTimerWait(op, dp)) {
    cycles = cycles_;
    return Special::kSkipped;
  }
  return Special::kNone;
}

// Runs instructions from pc_ until the next one would end after sampleClock_. The caller must have
// moved sampleClock_ forward and checked that the CPU is not halted.
[[gnu::always_inline]] inline void Apu::RunToSampleEnd() {
  // An instruction belongs to this sample when it completes within it: its
  // memory writes land on its last cycles. SLEEP, STOP and the loads that may
  // start a timer poll are marked in the cycle table, so the common
  // instruction costs one test for all of them. The program counter and the
  // cycle count stay in locals; cycles_ is kept current for the timers, which
  // read it when the instruction touches their registers.
  const int64_t sampleEnd = sampleClock_;
  int64_t cycles = cycles_;
  uint16_t pc = pc_;
  for (;;) {
    int extra = 0;
    // Code from 0x0100 up to three bytes below the IPL ROM region is plain RAM,
    // the usual case: neither the opcode nor its operands can be an I/O
    // register or ROM there, which the compiler carries into the instruction's
    // operand fetches.
    if (static_cast<uint16_t>(pc - 0x100) < kPlainCodeEnd - 0x100) [[likely]] {
      // The unsigned subtraction checks both ends of the range at once: pc 0x00FF wraps to 0xFFFF
      // and fails.
      const uint8_t op = ram_[pc];
      const uint8_t info = kCycles[op];
      const int64_t end = cycles + (info & kCycleMask);
      // Nothing has changed yet, so the next sample resumes at this opcode. With sampleEnd at 100
      // and cycles at 97, a 3-cycle instruction still runs and a 4-cycle one waits.
      if (end > sampleEnd) break;
      if (info & kSpecialOp) [[unlikely]] {
        const Special special = RunSpecial(op, end, pc, cycles);
        if (special == Special::kHalted) break;
        if (special == Special::kSkipped) continue;
      }
      cycles_ = end;
      ++pc;  // the opcode already read is what a fetch would read
      Dispatch(op, pc, extra);
      // extra is known only after the instruction has run, so it can carry the count past
      // sampleEnd; the next sample then starts from that later point.
      cycles = end + extra;
      continue;
    }
    // The zero page with the I/O registers, and the top of RAM with the ROM.
    const uint8_t op = PeekOpcode(pc);
    const uint8_t info = kCycles[op];
    const int64_t end = cycles + (info & kCycleMask);
    // The fit test uses the peeked opcode, so the register read by Fetch below happens only when
    // the loop goes on to run the instruction.
    if (end > sampleEnd) break;
    if (static_cast<uint16_t>(pc - 0xF0) < 0x10) {
      // Code in the I/O page: the fetch is a register read, and what it reads
      // is the instruction run (no timer poll is taken for one here).
      cycles_ = cycles;
      const uint8_t fetched = Fetch(pc);
      // The byte fetched may differ from the one peeked, so the cost is looked up again and end is
      // not reused.
      cycles_ += kCycles[fetched] & kCycleMask;
      Dispatch(fetched, pc, extra);
      cycles = cycles_ + extra;
      // This path bypasses RunSpecial, so a halt has to be noticed here.
      if (halted_) break;
      continue;
    }
    if (info & kSpecialOp) {
      const Special special = RunSpecial(op, end, pc, cycles);
      if (special == Special::kHalted) break;
      if (special == Special::kSkipped) continue;
    }
    cycles_ = end;
    ++pc;
    Dispatch(op, pc, extra);
    cycles = end + extra;
  }
  // Every way out of the loop arrives here, which is what makes the local copies safe to lose.
  cycles_ = cycles;
  pc_ = pc;
}

// Writes frames interleaved pairs, so stereo must have room for 2 * frames values. For each pair
// the clock moves on, the CPU catches up to it, and the DSP then renders.
void Apu::Generate(int16_t* stereo, size_t frames) {
  // A timer poll may be fast-forwarded up to the end of the last sample of this
  // call: the passes it skips read the timer alone, which nothing the DSP does
  // can change, and the DSP renders the samples they span on its own.
  skipHorizon_ = sampleClock_ + static_cast<int64_t>(frames) * kCyclesPerSample;
  for (size_t i = 0; i < frames; ++i) {
    sampleClock_ += kCyclesPerSample;
    if (halted_) {
      // A halted CPU still lets time pass. The maximum keeps the count from moving back if it
      // already lies beyond this sample.
      cycles_ = std::max(cycles_, sampleClock_);
    } else if (cycles_ + kShortestInstruction <= sampleClock_) {
      // The call is skipped when not even the shortest instruction could finish, as after a timer
      // skip that has run past this sample.
      RunToSampleEnd();
      if (halted_) cycles_ = std::max(cycles_, sampleClock_);
    }
    // The DSP runs after the CPU, so it sees the register writes of instructions that completed
    // within this sample.
    dsp_.RunSample(stereo[2 * i], stereo[2 * i + 1]);
  }
  // Brings the horizon back to the time reached, so the allowance for this call does not outlast
  // it.
  skipHorizon_ = sampleClock_;
}

}  // namespace hibiki::spc
