// SPC rendering speed at 64000 Hz: our SNESAPU library next to libgme on the
// same dump (one second of audio per iteration).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <gme/gme.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "abi/SnesApuEntryPoints.h"

namespace {

constexpr int kRate = 64000;

std::vector<uint8_t> Song(const char* name) {
  std::ifstream f(std::filesystem::path(HIBIKI_TESTSONGS_DIR) / "spc" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void BM_SnesApu(benchmark::State& state, const char* name) {
  const auto image = Song(name);
  void* lib = dlopen((std::string(HIBIKI_PLUGIN_DIR) + "/SNESAPU.so").c_str(), RTLD_NOW);
  if (image.size() < hibiki::snesapu::kSpcImageSize || lib == nullptr) {
    state.SkipWithError("song or library missing");
    return;
  }
  auto reset = reinterpret_cast<decltype(&ResetAPU)>(dlsym(lib, "ResetAPU"));
  auto opt = reinterpret_cast<decltype(&SetAPUOpt)>(dlsym(lib, "SetAPUOpt"));
  auto load = reinterpret_cast<decltype(&LoadSPCFile)>(dlsym(lib, "LoadSPCFile"));
  auto emu = reinterpret_cast<decltype(&EmuAPU)>(dlsym(lib, "EmuAPU"));
  reset(30);
  opt(1, 2, 16, kRate, 3, 0);
  load(image.data());
  std::vector<int16_t> out(kRate * 2);
  for (auto _ : state) {
    emu(out.data(), kRate, hibiki::snesapu::kEmuLengthSamples);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kRate);
  dlclose(lib);
}

void BM_Libgme(benchmark::State& state, const char* name) {
  const auto image = Song(name);
  Music_Emu* emu = nullptr;
  if (image.empty() || gme_open_data(image.data(), static_cast<long>(image.size()), &emu, kRate)) {
    state.SkipWithError("song missing");
    return;
  }
  gme_ignore_silence(emu, 1);
  gme_set_autoload_playback_limit(emu, 0);  // keep emulating past the tag's length
  gme_start_track(emu, 0);
  std::vector<short> out(kRate * 2);
  for (auto _ : state) {
    gme_play(emu, kRate * 2, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kRate);
  gme_delete(emu);
}

BENCHMARK_CAPTURE(BM_SnesApu, demo, "demo.spc")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libgme, demo, "demo.spc")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SnesApu, smbcastle, "smbcastle.spc")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libgme, smbcastle, "smbcastle.spc")->Unit(benchmark::kMillisecond);

}  // namespace
