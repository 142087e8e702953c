// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpnFm.h"

#include <algorithm>
#include <cmath>

namespace hibiki::chips::opna {
namespace {

// Key register bits 4..7 name S1, S2, S3, S4; their register-order slots.
constexpr int kKeyOnSlot[4] = {0, 2, 1, 3};
// Channel 3 special-mode registers 0xA8, 0xA9, 0xAA (and 0xAC-0xAE) set S3, S1, S2.
constexpr int kSpecialSlot[3] = {1, 0, 2};

// Five-bit key code of a block and F-number: block · 4 plus two bits taken
// from the top of the F-number (N4 = bit 10, N3 from bits 10..7).
int KeyCode5(uint16_t fnum, uint8_t block) {
  // Shared by the rate scaling and the detune lookup. With bit 10 set, any of bits 9..7 makes N3
  // one; with it clear, all three must be set. For block 4, F-number 0x400 gives 16 + 2 + 0 = 18
  // and 0x380 gives 16 + 0 + 1 = 17.
  const int f11 = (fnum >> 10) & 1;
  const int high = (fnum >> 7) & 7;
  const int n3 = f11 ? high != 0 : high == 7;
  return (block << 2) | (f11 << 1) | n3;
}

// Phase step (with fraction bits) of an operator. `pmFactor` is the LFO's
// relative pitch change in Q16.
uint32_t Increment(uint16_t fnum, uint8_t block, int32_t pmFactor, const fm::Operator& op) {
  const int64_t modulated =
      (static_cast<int64_t>(fnum) * (65536 + pmFactor)) >> 4;  // F-number, 12 fraction bits
  int64_t step = (modulated << block) >> 1;
  // The key code comes from the unmodulated F-number, so vibrato never moves the detune entry.
  // Adding the detune before the mask matters: a sum below zero wraps to the top of the 17-bit
  // range instead of staying negative.
  step += static_cast<int64_t>(fm::DetuneOf(op.dt, KeyCode5(fnum, block))) *
          (int64_t{1} << fm::kPhaseFractionBits);
  step &= (int64_t{1} << (17 + fm::kPhaseFractionBits)) - 1;  // the 17-bit step wraps
  // The multiplier applies after the wrap; a multiplier of 0 means one half.
  step = op.mul ? step * op.mul : step / 2;
  return static_cast<uint32_t>(step);
}

}  // namespace

OpnFm::OpnFm() : tables_(&fm::GetTables()) { Reset(); }

// A fresh Channel has both outputs on and pitchDirty set, so its increments are computed in the
// first Render that finds it audible.
void OpnFm::Reset() {
  for (Channel& ch : channels_) ch = Channel{};
  fnumLatch_.fill(0);
  slotLatch_.fill(0);
  ch3Mode_ = 0;
  sixChannels_ = true;
  egCounter_ = egDivider_ = 0;
  lfoOn_ = false;
  lfoRate_ = 0;
  lfoDivider_ = 0;
  lfoStep_ = 0;
}

void OpnFm::WriteLfo(uint8_t value) {
  lfoOn_ = (value & 8) != 0;
  lfoRate_ = value & 7;
  // Switching the LFO off returns it to step 0, which PrepareBlock turns into an amplitude value
  // of 0. The divider count is left as it was.
  if (!lfoOn_) lfoStep_ = 0;
}

void OpnFm::SetChannel3Mode(uint8_t mode) {
  mode &= 3;
  // Mode 3 is stored as 1, so it uses the separate frequencies but Csm() stays false.
  ch3Mode_ = mode == 3 ? 1 : mode;
  // A mode change moves S1 to S3 between the channel's frequency and their own, so both the
  // increments and the key-code-dependent rates go stale.
  channels_[2].pitchDirty = true;
  UpdateRates(2);
}

void OpnFm::WriteKey(uint8_t value) {
  const int code = value & 7;
  // Codes 3 and 7 name no channel. The others map 0..2 to channels 0..2 and 4..6 to 3..5, so code
  // 5 gives 1 + 3 = 4.
  if ((code & 3) == 3) return;
  const int chIndex = (code & 3) + ((code & 4) ? 3 : 0);
  // In three-channel mode the whole write is dropped, key-offs included.
  if (chIndex >= 3 && !sixChannels_) return;
  Channel& ch = channels_[static_cast<size_t>(chIndex)];
  for (int bit = 0; bit < 4; ++bit) {
    fm::Operator& op = ch.op[static_cast<size_t>(kKeyOnSlot[bit])];
    // keyHeld records what the register asks for, apart from CSM keying; CsmKeyOff relies on it.
    op.keyHeld = (value & (0x10 << bit)) != 0;
    if (op.keyHeld) {
      // Render skips a channel until audible is set here or in CsmKeyOn.
      if (fm::KeyOn(op)) ch.audible = true;
    } else {
      fm::KeyOff(op);
    }
  }
}

// Leaves keyHeld alone, so that CsmKeyOff can release just the operators the key register is not
// holding.
void OpnFm::CsmKeyOn() {
  Channel& ch = channels_[2];
  for (fm::Operator& op : ch.op)
    if (fm::KeyOn(op)) ch.audible = true;
}

void OpnFm::CsmKeyOff() {
  for (fm::Operator& op : channels_[2].op)
    if (!op.keyHeld) fm::KeyOff(op);
}

void OpnFm::UpdateRates(int chIndex) {
  Channel& ch = channels_[static_cast<size_t>(chIndex)];
  for (size_t slot = 0; slot < 4; ++slot) {
    // S4 (slot 3) keeps the channel's own F-number and block even in special mode.
    const bool own = SpecialFrequencies(chIndex) && slot != 3;
    fm::UpdateRates(ch.op[slot], own ? KeyCode5(ch.slotFnum[slot], ch.slotBlock[slot])
                                     : KeyCode5(ch.fnum, ch.block));
  }
}

// Records the factor used and clears pitchDirty. The render callbacks compare against that factor,
// so increments are recomputed during a block only when the LFO really changes the pitch.
void OpnFm::UpdateIncrements(int chIndex, int32_t pmFactor) {
  Channel& ch = channels_[static_cast<size_t>(chIndex)];
  const bool special = SpecialFrequencies(chIndex);
  for (size_t slot = 0; slot < 4; ++slot) {
    const bool own = special && slot != 3;
    ch.op[slot].increment = Increment(own ? ch.slotFnum[slot] : ch.fnum,
                                      own ? ch.slotBlock[slot] : ch.block, pmFactor, ch.op[slot]);
  }
  ch.pmFactor = pmFactor;
  ch.pitchDirty = false;
}

void OpnFm::WriteChannelRegister(int bank, uint8_t reg, uint8_t value) {
  const int offset = reg & 3;
  if (offset == 3) return;
  const int chIndex = bank * 3 + offset;
  Channel& ch = channels_[static_cast<size_t>(chIndex)];
  if (reg < 0xA0) {
    // Bits 2-3 give the slot in register order: 0x34 selects slot 1, which is S3.
    fm::Operator& op = ch.op[(reg >> 2) & 3];
    switch (reg & 0xF0) {
      case 0x30:
        op.dt = (value >> 4) & 7;
        op.mul = value & 15;
        // Pitch changes are only marked here; Render computes the increments once, however many
        // writes came before it.
        ch.pitchDirty = true;
        break;
      case 0x40: fm::SetTotalLevel(op, value); break;
      case 0x50:
        op.ks = (value >> 6) & 3;
        op.ar = value & 31;
        break;
      case 0x60:
        op.amEnable = (value & 0x80) != 0;
        // All ones or all zeros, for use as a bit mask.
        op.amMask = op.amEnable ? -1 : 0;
        op.dr = value & 31;
        break;
      case 0x70: op.sr = value & 31; break;
      case 0x80:
        fm::SetSustainLevel(op, static_cast<uint8_t>(value >> 4));
        op.rr = value & 15;
        break;
      case 0x90: op.ssgEg = value & 15; break;
      default: return;
    }
    UpdateRates(chIndex);
    return;
  }
  switch (reg & 0xFC) {
    case 0xA0:
      // The pitch changes only on this low-byte write, which combines it with the latched high
      // part. Latch 0x22 followed by 0x69 gives F-number 0x269 and block 4; writing the latch
      // alone has no audible effect.
      ch.fnum =
          static_cast<uint16_t>(((fnumLatch_[static_cast<size_t>(chIndex)] & 7) << 8) | value);
      ch.block = (fnumLatch_[static_cast<size_t>(chIndex)] >> 3) & 7;
      ch.pitchDirty = true;
      UpdateRates(chIndex);
      break;
    case 0xA4: fnumLatch_[static_cast<size_t>(chIndex)] = value & 0x3F; break;
    case 0xA8:
      if (bank == 0) {
        const size_t slot = static_cast<size_t>(kSpecialSlot[offset]);
        Channel& ch3 = channels_[2];
        ch3.slotFnum[slot] = static_cast<uint16_t>(((slotLatch_[slot] & 7) << 8) | value);
        ch3.slotBlock[slot] = (slotLatch_[slot] >> 3) & 7;
        ch3.pitchDirty = true;
        UpdateRates(2);
      }
      break;
    case 0xAC:
      if (bank == 0) slotLatch_[static_cast<size_t>(kSpecialSlot[offset])] = value & 0x3F;
      break;
    case 0xB0:
      ch.fb = (value >> 3) & 7;
      ch.algorithm = value & 7;
      break;
    case 0xB4:
      ch.left = (value & 0x80) != 0;
      ch.right = (value & 0x40) != 0;
      ch.ams = (value >> 4) & 3;
      ch.pms = value & 7;
      // A new PMS selects another row of pitch factors, so the increments must be rebuilt even if
      // the LFO step stands still.
      ch.pitchDirty = true;
      break;
    default: break;
  }
}

// Lays out the LFO and envelope events of one block by sample position and carries the divider
// remainders over, so the timing does not depend on how rendering is split into blocks.
void OpnFm::PrepareBlock(fm::Block& block) {
  // The LFO moves one of its 128 steps every so many samples: on the sample
  // where its divider, counted up first, reaches the rate's count.
  static constexpr uint32_t kLfoDivider[8] = {109, 78, 72, 68, 63, 45, 9, 6};
  const size_t frames = block.frames;
  auto lfoValues = [&](size_t at) {
    // Folds the step into a triangle: steps 0..63 give 0..126, and steps 64..127 run back from 126
    // to 0.
    block.SetLfo(at, (lfoStep_ < 64 ? lfoStep_ : 127 - lfoStep_) * 2, lfoStep_);
  };
  if (!lfoOn_) {
    lfoValues(0);
  } else {
    const uint32_t divider = kLfoDivider[lfoRate_];
    // Position of the first LFO step. With a divider of 6 and a count of 2, samples 0..3 bring the
    // count to 6, so the step falls on sample 3. A count already at or past a newly chosen shorter
    // divider steps at once.
    size_t at = lfoDivider_ + 1 >= divider ? 0 : divider - 1 - lfoDivider_;
    // Sample 0 needs a value of its own unless the loop below writes one there.
    if (at != 0) lfoValues(0);
    if (at >= frames) {
      lfoDivider_ += static_cast<uint32_t>(frames);
    } else {
      size_t last = at;
      for (; at < frames; at += divider) {
        lfoStep_ = (lfoStep_ + 1) & 127;
        lfoValues(at);
        last = at;
      }
      // Samples left after the last step become the starting count of the next block.
      lfoDivider_ = static_cast<uint32_t>(frames - 1 - last);
    }
  }
  // The envelope generator is clocked every third sample.
  for (size_t at = 2 - egDivider_; at < frames; at += 3)
    if (++egCounter_) block.AddClock(at, egCounter_);
  // Stays in 0..2. After 64 frames from zero it is 1, so the next clock falls on sample 1 of the
  // following block, three samples after the one at 62.
  egDivider_ = static_cast<uint32_t>((egDivider_ + frames) % 3);
}

}  // namespace hibiki::chips::opna
