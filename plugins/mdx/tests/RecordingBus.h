// SPDX-License-Identifier: GPL-3.0-or-later
// A ChipBus that records every write with the sequencer clock it happened at.
#pragma once

#include <cstdint>
#include <vector>

#include "mdx/ChipBus.h"

namespace hibiki::mdx::test {

struct OpmWrite {
  uint64_t clock;
  uint8_t reg;
  uint8_t value;
};
struct PcmEvent {
  uint64_t clock;
  int voice;
  size_t bytes;
  uint8_t firstByte;
  int rate;
  int volume;
  int pan;
};

class RecordingBus final : public ChipBus {
 public:
  uint64_t clock = 0;
  std::vector<OpmWrite> opm;
  std::vector<PcmEvent> pcm;
  void WriteOpm(uint8_t reg, uint8_t value) override { opm.push_back({clock, reg, value}); }
  void PcmPlay(int voice, const uint8_t* data, size_t bytes, SampleFormat, int rate, int volume,
               int pan) override {
    pcm.push_back({clock, voice, bytes, data[0], rate, volume, pan});
  }
  void PcmStop(int) override {}
  void PcmVolume(int, int) override {}
  void PcmPan(int, int) override {}

  // Clocks of key-on (keyOn = true) or key-off writes for an FM channel.
  std::vector<uint64_t> KeyEvents(int ch, bool keyOn) const {
    std::vector<uint64_t> out;
    for (const auto& w : opm) {
      if (w.reg == 0x08 && (w.value & 7) == ch && ((w.value & 0x78) != 0) == keyOn)
        out.push_back(w.clock);
    }
    return out;
  }
  std::vector<uint8_t> Values(uint8_t reg) const {
    std::vector<uint8_t> out;
    for (const auto& w : opm)
      if (w.reg == reg) out.push_back(w.value);
    return out;
  }
};

}  // namespace hibiki::mdx::test
