// SPDX-License-Identifier: GPL-3.0-or-later
// SPC rendering speed, side by side on the same dumps, one second of audio per
// iteration at the S-DSP's own 32000 Hz (no resampling anywhere):
//   Emulator  our SPC700 + S-DSP alone (spc::Apu::Generate)
//   SnesApu   our SNESAPU library as the player loads it (EmuAPU)
//   Libgme    libgme, an independent emulator, through its public API
// and the library and libgme again at 64000 Hz, where both resample.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gme/gme.h>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "abi/SnesApuEntryPoints.h"
#include "spc/Apu.h"

namespace {

// Registers three renderers for each song. Every benchmark loads its dump once, outside the timed
// loop, and then renders one second of stereo audio per iteration, so the timings leave loading
// out. Nothing restarts the song between iterations, so playback runs on through it. A dump or
// library that fails to load skips the benchmark with an error. Items are counted in frames, so
// items per second divided by the rate gives the speed relative to real time.
constexpr int kDspRate = 32000;

std::vector<uint8_t> Song(const char* name) {
  // A missing file yields an empty vector rather than an error, so each benchmark checks what it
  // got before rendering.
  std::ifstream f(std::filesystem::path(HIBIKI_TESTSONGS_DIR) / "spc" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void BM_Emulator(benchmark::State& state, const char* name) {
  const auto image = Song(name);
  auto apu = std::make_unique<hibiki::spc::Apu>();
  if (!apu->LoadSpc(std::span<const uint8_t>(image))) {
    state.SkipWithError("song missing");
    return;
  }
  apu->ClearEchoBuffer();
  std::vector<int16_t> out(kDspRate * 2);
  for (auto _ : state) {
    apu->Generate(out.data(), kDspRate);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kDspRate);
}

struct LibraryCloser {
  // unique_ptr calls its deleter only for a non-null handle, so a failed dlopen never reaches
  // dlclose.
  void operator()(void* lib) const { dlclose(lib); }
};

void BM_SnesApu(benchmark::State& state, const char* name) {
  const int rate = static_cast<int>(state.range(0));
  const auto image = Song(name);
  const std::unique_ptr<void, LibraryCloser> lib(
      dlopen((std::string(HIBIKI_PLUGIN_DIR) + "/SNESAPU.so").c_str(), RTLD_NOW));
  // LoadSPCFile below gets a bare pointer without a length, so a short image has to be turned away
  // here.
  if (image.size() < hibiki::snesapu::kSpcImageSize || lib == nullptr) {
    state.SkipWithError("song or library missing");
    return;
  }
  auto reset = reinterpret_cast<decltype(&ResetAPU)>(dlsym(lib.get(), "ResetAPU"));
  auto opt = reinterpret_cast<decltype(&SetAPUOpt)>(dlsym(lib.get(), "SetAPUOpt"));
  auto load = reinterpret_cast<decltype(&LoadSPCFile)>(dlsym(lib.get(), "LoadSPCFile"));
  auto emu = reinterpret_cast<decltype(&EmuAPU)>(dlsym(lib.get(), "EmuAPU"));
  reset(30);
  opt(1, 2, 16, static_cast<uint32_t>(rate), 3, 0);
  load(image.data());
  std::vector<int16_t> out(static_cast<size_t>(rate) * 2);
  for (auto _ : state) {
    emu(out.data(), static_cast<uint32_t>(rate), hibiki::snesapu::kEmuLengthSamples);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * rate);
}

void BM_Libgme(benchmark::State& state, const char* name) {
  const int rate = static_cast<int>(state.range(0));
  const auto image = Song(name);
  Music_Emu* emu = nullptr;
  // gme_open_data returns null on success and an error text otherwise, so a non-null result means
  // failure.
  if (image.empty() || gme_open_data(image.data(), static_cast<long>(image.size()), &emu, rate)) {
    state.SkipWithError("song missing");
    return;
  }
  gme_ignore_silence(emu, 1);
  gme_set_autoload_playback_limit(emu, 0);  // keep emulating past the tag's length
  gme_start_track(emu, 0);
  std::vector<short> out(static_cast<size_t>(rate) * 2);
  for (auto _ : state) {
    // gme_play counts single 16-bit values, not frames: at 32000 Hz one stereo second is 64000.
    gme_play(emu, rate * 2, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * rate);
  gme_delete(emu);
}

// BM_Emulator takes no rate because it renders at kDspRate alone. The last line leaves out its
// semicolon, which each use supplies.
#define HIBIKI_SPC_BENCH(song, file)                                         \
  BENCHMARK_CAPTURE(BM_Emulator, song, file)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_SnesApu, song, file)                                  \
      ->Arg(32000)                                                           \
      ->Arg(64000)                                                           \
      ->Unit(benchmark::kMillisecond);                                       \
  BENCHMARK_CAPTURE(BM_Libgme, song, file)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond)

HIBIKI_SPC_BENCH(demo, "demo.spc");
HIBIKI_SPC_BENCH(smbcastle, "smbcastle.spc");

}  // namespace
