// Frames per second of PCM generation from the Kagura rate (62500 Hz) to 48000 Hz,
// per conversion mode, as the output engine calls it: sub-blocks of 1/30 s.
// The stand-in library renders a constant (so the driver's own cost is small);
// the counter "x_realtime" is output frames per second / 48000.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "drivers/gFileInfo.h"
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
  std::ofstream(song, std::ios::binary)
      << std::string("bench\r\n\x1a\0testsong loop=0 end=0 fade=0 signal=2 value=3000 channels=1\0", 70);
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

}  // namespace

BENCHMARK(MakePCM)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2);
