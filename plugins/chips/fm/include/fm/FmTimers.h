// SPDX-License-Identifier: GPL-3.0-or-later
// Timers A and B of the OPM and OPN families, counted in output samples:
// timer A overflows every 1024 - NA samples, timer B every 16 · (256 - NB).
// Both reload themselves and keep running while their load bit is set.
#pragma once

#include <cstdint>

namespace hibiki::chips::fm {

class Timers {
 public:
  enum Flag : uint8_t { kA = 0x01, kB = 0x02 };

  void Reset();
  void SetAHigh(uint8_t value);  // NA bits 9-2
  void SetALow(uint8_t value);   // NA bits 1-0
  void SetB(uint8_t value);
  // Control register bits 0-5 (OPM 0x14, OPN 0x27): load A, load B, flag
  // enable A, flag enable B, reset flag A, reset flag B. Returns the flags to clear.
  uint8_t WriteControl(uint8_t value);
  // Runs `frames` samples. Returns the flags raised (overflows of timers whose
  // flag is enabled); `aOverflowed` tells whether timer A overflowed at all.
  uint8_t Advance(uint32_t frames, bool* aOverflowed);
  // Samples left until timer 0 (A) or 1 (B) next overflows; 0 when it is stopped.
  uint32_t SamplesUntilOverflow(int timer) const;

 private:
  struct Timer {
    uint32_t period = 0;   // samples between overflows
    uint32_t counter = 0;  // samples left until the next overflow
    bool running = false;
    bool flagEnabled = false;
  };
  // Returns the overflows during `frames` samples.
  static uint32_t Run(Timer& t, uint32_t frames);

  Timer a_, b_;
  uint16_t aValue_ = 0;
};

}  // namespace hibiki::chips::fm
