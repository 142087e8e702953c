// SPDX-License-Identifier: GPL-3.0-or-later
// Renders eight keyed OPM channels (every connection, LFO running) at 62500 Hz.
#include <benchmark/benchmark.h>

#include <vector>

#include "ym2151/Ym2151.h"

namespace {

using hibiki::chips::Ym2151;

constexpr size_t kBlock = 1024;

void BM_Ym2151(benchmark::State& state) {
  Ym2151 opm;
  opm.Write(0x18, 0xC8);
  opm.Write(0x19, 0x40);
  opm.Write(0x19, 0xA0);
  opm.Write(0x1B, 2);
  for (uint8_t ch = 0; ch < 8; ++ch) {
    opm.Write(0x20 + ch, static_cast<uint8_t>(0xC0 | ch << 3 | ch));
    opm.Write(0x38 + ch, 0x21);
    for (uint8_t op = 0; op < 4; ++op) {
      const uint8_t r = static_cast<uint8_t>(8 * op + ch);
      opm.Write(0x40 + r, static_cast<uint8_t>(0x10 * op + 1 + op));
      opm.Write(0x60 + r, static_cast<uint8_t>(op == 3 ? 8 : 30));
      opm.Write(0x80 + r, 0x1F);
      opm.Write(0xA0 + r, 0x85);
      opm.Write(0xC0 + r, 0x00);  // no second decay: every note keeps sounding
      opm.Write(0xE0 + r, 0x27);
    }
    opm.Write(0x28 + ch, static_cast<uint8_t>(0x30 + 4 * ch));
    opm.Write(0x08, static_cast<uint8_t>(0x78 | ch));
  }
  std::vector<int16_t> out(2 * kBlock);
  uint8_t next = 0;
  for (auto _ : state) {
    // A new note on one channel every block, as a song would play.
    const uint8_t ch = next++ & 7;
    opm.Write(0x08, ch);
    opm.Write(0x28 + ch, static_cast<uint8_t>(0x20 + (next * 5) % 0x50));
    opm.Write(0x08, static_cast<uint8_t>(0x78 | ch));
    opm.Generate(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  const double seconds = static_cast<double>(state.iterations() * kBlock) / opm.SampleRate();
  state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
  state.counters["bytes"] = sizeof(Ym2151);
}
BENCHMARK(BM_Ym2151);

}  // namespace
