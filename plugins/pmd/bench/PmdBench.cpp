// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a busy song at 55467 Hz: six FM parts with LFO, three SSG parts with
// software envelopes, rhythm patterns and ADPCM samples from a .PPC bank.
#include <benchmark/benchmark.h>

#include <vector>

#include "BankBuilder.h"
#include "PmdSongBuilder.h"
#include "pmd/PmdDriver.h"

namespace {

std::vector<uint8_t> BusySong() {
  hibiki::pmd::testing::SongBuilder song;
  for (int part = 0; part < 6; ++part) {
    // 0xF6 marks the point the part returns to at its closing 0x80, so the song lasts for however
    // many iterations are run.
    std::vector<uint8_t> d = {0xFC, 0xFF, 150, 0xFF, 0x01, 0xFD, 0x70, 0xF2,
                              4,    1,    2,   8,    0xF1, 0x01, 0xF6};
    // The high half of a note byte is the octave and the low half the note; the remainder keeps
    // the latter within 0 to 11. Part 1 with n = 3 gives 14 % 12 = 2, so 0x32.
    for (int n = 0; n < 8; ++n)
      d.insert(d.end(), {static_cast<uint8_t>(0x30 + ((part * 5 + n * 3) % 12)), 6});
    d.push_back(0x80);
    song.Part(part, d);
  }
  for (int part = 6; part < 9; ++part) {
    std::vector<uint8_t> d = {0xFD, 13, 0xF0, 2, 0xFE, 3, 1, 0xF6};
    for (int n = 0; n < 8; ++n)
      d.insert(d.end(), {static_cast<uint8_t>(0x40 + ((part + n * 2) % 12)), 6});
    d.push_back(0x80);
    song.Part(part, d);
  }
  song.Part(9, {0xFF, 0x00, 0xFD, 200, 0xF6, 0x47, 12, 0x45, 12, 0x80});
  song.Part(10, {0xF6, 0x00, 0x80});
  song.RhythmPattern({0x80, 0x81, 12, 0x80, 0x02, 12, 0xFF});
  return song.Build();
}

void BM_PmdRender(benchmark::State& state) {
  hibiki::pmd::Driver driver;
  // Loading and starting stay outside the timed loop, and Start keeps the bank.
  driver.Load(BusySong(), nullptr);
  driver.LoadPpc(hibiki::chips::pc98pcm::testing::Ppc(256), nullptr);
  driver.Start();
  std::vector<int16_t> buffer(4096 * 2);
  for (auto _ : state) {
    driver.Render(buffer.data(), 4096);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 4096);
  // Song seconds rendered per second of run time: 100 iterations are 409600 frames or 7.38 s, so
  // 0.1 s of work gives about 74.
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 4096 / hibiki::pmd::Driver::kRate,
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PmdRender);

}  // namespace
