// SPDX-License-Identifier: GPL-3.0-or-later
// spc_state_digest FILE... [--seconds N]: runs each SPC dump on our emulator
// alone and prints one FNV-1a digest of everything it produced: the samples,
// and every second the APU RAM, the DSP registers and the CPU registers. Dumps
// whose output stays silent still change RAM and registers, so a digest that
// stays the same across a change of the emulator says the change kept every
// bit of its behaviour on that song, heard or not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "spc/Apu.h"

namespace {

struct Fnv1a {
  uint64_t h = 0xCBF29CE484222325ull;
  void Add(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  }
};

}  // namespace

int main(int argc, char** argv) {
  int seconds = 60;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
      seconds = std::atoi(argv[++i]);
    else
      files.push_back(argv[i]);
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: spc_state_digest FILE... [--seconds N]\n");
    return 2;
  }
  int status = 0;
  for (const char* file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), {}};
    auto apu = std::make_unique<hibiki::spc::Apu>();
    if (!apu->LoadSpc(std::span<const uint8_t>(image))) {
      std::printf("%s: not an SPC image\n", file);
      status = 1;
      continue;
    }
    apu->ClearEchoBuffer();
    Fnv1a digest;
    std::vector<int16_t> second(2 * 32000);
    for (int s = 0; s < seconds; ++s) {
      apu->Generate(second.data(), 32000);
      digest.Add(second.data(), second.size() * sizeof(int16_t));
      digest.Add(apu->Ram(), 0x10000);
      digest.Add(apu->GetDsp().Registers(), 128);
      const auto regs = apu->Registers();
      const uint8_t cpu[] = {static_cast<uint8_t>(regs.pc),
                             static_cast<uint8_t>(regs.pc >> 8),
                             regs.a,
                             regs.x,
                             regs.y,
                             regs.sp,
                             regs.psw};
      digest.Add(cpu, sizeof cpu);
    }
    std::printf("%016llx %s\n", static_cast<unsigned long long>(digest.h), file);
  }
  return status;
}
