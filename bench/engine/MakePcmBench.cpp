// SPDX-License-Identifier: GPL-3.0-or-later
// Frames per second of PCM generation from the Kagura rate (62500 Hz) to 48000 Hz,
// per conversion mode, as the output engine calls it: sub-blocks of 1/30 s.
// The stand-in library renders a constant (so the driver's own cost is small);
// the counter "x_realtime" is output frames per second / 48000.
// Convert: the conversion alone (no driver) on noise, from each native rate to
// the usual output rates, in the same sub-blocks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "drivers/gFileInfo.h"
#include "engine/driver/MakePCM.h"
#include "engine/driver/SndDrv.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace {

void MakePCM(benchmark::State& state) {
  using namespace hibiki;
  setenv("HIBIKI_PLUGIN_DIR", HIBIKI_TEST_PLUGIN_DIR, 1);
  PlainUiHost host;
  host.SetQuiet(true);
  sdResetForTests();
  sdSetUiHost(&host);
  MainINI.SystemConfig.UseDSound = 0;
  MainINI.SystemConfig.UseSRCMode = static_cast<int32_t>(state.range(0));
  sdPublishSettings();
  const std::string song = "/tmp/hibiki-bench-song.mdx";
  std::ofstream(song, std::ios::binary) << std::string(
      "bench\r\n\x1a\0testsong loop=0 end=0 fade=0 signal=2 value=3000 channels=1\0", 70);
  TgFileInfo info;
  info.SetFile(song);
  sdSetFileInfo(&info);
  sdSetDriverMode(info.GetDriverMode());
  if (!sdLoadDriverFor(info.GetDriverMode()) || !sdPlay()) {
    state.SkipWithError("the stand-in Kagura library did not load");
    sdResetForTests();
    return;
  }
  constexpr uint32_t kFrames = 48000 / 30;
  std::vector<int16_t> out(2 * kFrames);
  for (auto _ : state) {
    sdMakePCM(out.data(), kFrames, 48000);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrames / 48000.0, benchmark::Counter::kIsRate);
  sdResetForTests();
}

void Convert(benchmark::State& state) {
  const auto mode = static_cast<int32_t>(state.range(0));
  const auto native = static_cast<int32_t>(state.range(1));
  const auto rate = static_cast<int32_t>(state.range(2));
  const auto frames = static_cast<uint32_t>(rate / 30);
  hibiki::TPCMGenerator gen;
  std::vector<int16_t> out(2 * static_cast<size_t>(frames));
  std::vector<int16_t> noise(2 * static_cast<size_t>(native));
  uint32_t seed = 1;
  for (auto& s : noise) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>(seed >> 16);
  }
  for (auto _ : state) {
    const int64_t n = gen.FramesNeeded(frames, native, rate);
    std::copy_n(noise.data(), 2 * n, gen.AppendSpace(n));
    gen.Convert(mode, native, out.data(), frames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

}  // namespace

BENCHMARK(MakePCM)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(Convert)
    ->ArgNames({"mode", "native", "rate"})
    ->ArgsProduct({{0, 1, 2}, {62500, 55467, 32000}, {44100, 48000}});
