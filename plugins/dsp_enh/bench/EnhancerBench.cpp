// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the Enhancer at the defaults: one 200 ms block of music-like input and
// one of silence after a tail (where denormal numbers would slow a filter down).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "dsp_enh/Enhancer.h"

namespace {

using hibiki::enhancer::Enhancer;

std::vector<int16_t> Music(int32_t rate, int32_t frames) {
  std::vector<int16_t> pcm(2 * static_cast<size_t>(frames));
  uint32_t noise = 1;
  for (int32_t f = 0; f < frames; ++f) {
    noise = noise * 1664525u + 1013904223u;
    const double t = static_cast<double>(f) / rate;
    const double v = 6000 * std::sin(2 * 3.14159265 * 55 * t) +
                     3000 * std::sin(2 * 3.14159265 * 880 * t) + static_cast<int32_t>(noise >> 20) -
                     2048;
    pcm[2 * f] = static_cast<int16_t>(v);
    pcm[2 * f + 1] = static_cast<int16_t>(-v);
  }
  return pcm;
}

// Each iteration processes 200 ms at the rate; the figure to compare with real
// time is the per-iteration time divided by 200 ms.
void BM_EnhancerMusic(benchmark::State& state) {
  const int32_t rate = static_cast<int32_t>(state.range(0));
  const int32_t frames = rate / 5;
  const auto source = Music(rate, frames);
  auto block = source;
  Enhancer e;
  for (auto _ : state) {
    block = source;
    e.Process(block.data(), frames, rate);
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["percent_of_one_core"] =
      benchmark::Counter(0.002 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnhancerMusic)->Arg(48000)->Arg(176650)->Unit(benchmark::kMicrosecond);

void BM_EnhancerSilenceAfterTail(benchmark::State& state) {
  const int32_t rate = 48000, frames = rate / 5;
  auto block = Music(rate, frames);
  Enhancer e;
  e.Process(block.data(), frames, rate);
  std::vector<int16_t> silence(block.size(), 0);
  for (auto _ : state) {
    std::fill(silence.begin(), silence.end(), 0);
    e.Process(silence.data(), frames, rate);
    benchmark::DoNotOptimize(silence.data());
  }
  state.counters["percent_of_one_core"] =
      benchmark::Counter(0.002 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnhancerSilenceAfterTail)->Unit(benchmark::kMicrosecond);

}  // namespace
