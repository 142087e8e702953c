// SPDX-License-Identifier: GPL-3.0-or-later
#include "fm/FmTimers.h"

namespace hibiki::chips::fm {

// Two down-counting timers, advanced by many frames at once. The setters change only the period,
// which a running timer takes up at its next reload; WriteControl() starts and stops the counting,
// and Advance() returns flag bits for enabled timers that overflowed. Reset() and the setters keep
// both periods above 0, because Run() divides by them.
void Timers::Reset() {
  a_ = Timer{};
  b_ = Timer{};
  aValue_ = 0;
  a_.period = 1024;
  b_.period = 16 * 256;
}

void Timers::SetAHigh(uint8_t value) {
  aValue_ = static_cast<uint16_t>((aValue_ & 3) | (value << 2));
  a_.period = 1024u - aValue_;
}

void Timers::SetALow(uint8_t value) {
  aValue_ = static_cast<uint16_t>((aValue_ & 0x3FC) | (value & 3));
  a_.period = 1024u - aValue_;
}

void Timers::SetB(uint8_t value) { b_.period = 16u * (256u - value); }

uint8_t Timers::WriteControl(uint8_t value) {
  a_.flagEnabled = (value & 0x04) != 0;
  b_.flagEnabled = (value & 0x08) != 0;
  const bool loadA = (value & 0x01) != 0;
  const bool loadB = (value & 0x02) != 0;
  // Only a stopped timer is loaded, so writing the load bit again does not restart its count.
  if (loadA && !a_.running) a_.counter = a_.period;
  if (loadB && !b_.running) b_.counter = b_.period;
  a_.running = loadA;
  b_.running = loadB;
  return static_cast<uint8_t>(((value & 0x10) ? kA : 0) | ((value & 0x20) ? kB : 0));
}

uint32_t Timers::Run(Timer& t, uint32_t frames) {
  if (!t.running) return 0;
  if (frames < t.counter) {
    t.counter -= frames;
    return 0;
  }
  // The first overflow, then one every period; the counter reloads at each.
  const uint32_t after = frames - t.counter;
  // With counter 10, period 4 and 19 frames, after is 9: 3 overflows, and 4 - 1 = 3 frames remain.
  t.counter = t.period - after % t.period;
  return 1 + after / t.period;
}

uint8_t Timers::Advance(uint32_t frames, bool* aOverflowed) {
  const bool a = Run(a_, frames) != 0;
  const bool b = Run(b_, frames) != 0;
  *aOverflowed = a;
  return static_cast<uint8_t>((a && a_.flagEnabled ? kA : 0) | (b && b_.flagEnabled ? kB : 0));
}

uint32_t Timers::SamplesUntilOverflow(int timer) const {
  const Timer& t = timer == 0 ? a_ : b_;
  return t.running ? t.counter : 0;
}

}  // namespace hibiki::chips::fm
