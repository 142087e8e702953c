// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a busy FMP song at 55467 Hz with every part kind: six FM parts with
// pitch LFOs, the three FMEX parts on FM channel 3, three SSG parts with
// software envelopes, the rhythm part, ADPCM drums from a PVI bank and the
// PPZ8 through an SSG part (tone and noise off) and PDZF FMEX parts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "FmpAssembler.h"
#include "PviBuilder.h"
#include "fmp/FmpDriver.h"

namespace {

std::string BusyListing() {
  std::string s =
      ".layout ext\n.flags 02\n.pvi DRUMS\n.ppz DRUMS\n.comment Busy\n.comment for the "
      "benchmark\n.comment using PDZF\n"
      ".voice 02 02 01 01 20 20 00 00 1F 1F 1F 1F 08 08 05 05 02 02 02 02 27 27 27 27 2C\n";
  const char* fm[] = {"fm1", "fm2", "fm3", "fm4", "fm5", "fm6"};
  for (int i = 0; i < 6; ++i) {
    s += std::string(".part ") + fm[i] + " f" + std::to_string(i) + " f" + std::to_string(i) + "\n";
    s += "f" + std::to_string(i) + ": tone 00 pan C0 lfop 01 01 03 04 00 len 0C ";
    for (int n = 0; n < 8; ++n) s += "o4" + std::string(1, "cdefgab"[(i * 3 + n) % 7]) + " ";
    s += "end\n";
  }
  for (int i = 0; i < 2; ++i) {  // SSG 1-2 play tones, SSG 3 plays PPZ8
    s += ".part ssg" + std::to_string(i + 1) + " s" + std::to_string(i) + " s" + std::to_string(i) +
         "\n";
    s += "s" + std::to_string(i) +
         ": voltab 0C env FF FF 10 60 03 20 len 0C o4c o4e o4g o5c o4g o4e o4d o4f end\n";
  }
  s += ".part ssg3 z z\nz: vol FB 24 voltab 0E 7C 01 len 18 o4c o4g o5c o4g end\n";
  for (int i = 0; i < 3; ++i) {
    s += ".part fmex" + std::to_string(i + 1) + " x" + std::to_string(i) + " x" +
         std::to_string(i) + "\n";
    s += "x" + std::to_string(i) + ": lfor 02 0" + std::to_string(i) +
         " 00 00 00 len 18 o4c o4e o4g o5c end\n";
  }
  s += ".part adpcm d d\nd: vol 80 tone 80 o4c:0C tone 82 o4c:0C tone 81 o4c:0C tone 82 o4c:0C "
       "end\n";
  s += ".part rhythm r r\nr: 09 0C 08 0C 0A 0C 08 0C 93\n";
  return s;
}

void BM_FmpRender(benchmark::State& state) {
  std::vector<uint8_t> song;
  std::string error;
  if (!hibiki::fmpasm::Assemble(BusyListing(), &song, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  hibiki::fmp::Driver driver;
  driver.Load(song, &error);
  const std::vector<uint8_t> drums = hibiki::fmpasm::BuildDrumPvi();
  driver.LoadPvi(drums, &error);
  driver.LoadPpzBank(drums, &error);
  driver.Start();
  std::vector<int16_t> buffer(4096 * 2);
  // Every part kind must be busy, or the figure says nothing.
  driver.Render(buffer.data(), 4096);
  for (int part = 0; part < hibiki::fmp::kPartCount; ++part)
    if (!driver.View(part).inUse)
      state.SkipWithError(("part " + std::to_string(part) + " idle").c_str());
  for (int channel : {2, 3, 4, 5})
    if (!driver.PpzView(channel).sounding)
      state.SkipWithError(("PPZ8 channel " + std::to_string(channel) + " idle").c_str());
  for (auto _ : state) {
    driver.Render(buffer.data(), 4096);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 4096);
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 4096 / hibiki::fmp::Driver::kRate,
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FmpRender);

}  // namespace
