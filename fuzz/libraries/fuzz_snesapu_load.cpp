// SPDX-License-Identifier: GPL-3.0-or-later
// The SPC library's own loading (SNESAPU.so's LoadSPCFile): any bytes as a dump
// image (cut or repeated to the full 66048 bytes), loaded, given a length and
// emulated for a moment, then seeked.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "abi/SnesApuEntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace apu = hibiki::snesapu;
  constexpr size_t kImage = 66048;
  if (size == 0) return 0;
  static std::vector<uint8_t> image(kImage);
  for (size_t filled = 0; filled < kImage;) {
    const size_t n = std::min(size, kImage - filled);
    std::memcpy(image.data() + filled, data, n);
    filled += n;
  }
  ResetAPU(0x10000);
  SetAPUOpt(1, 2, 16, 32000, data[0] & 3u, data[size - 1] & 0x1Fu);
  LoadSPCFile(image.data());
  SetAPULength(64000 / 4, 64000 / 8);
  static std::vector<int16_t> out(2 * 320);
  EmuAPU(out.data(), 320, apu::kEmuLengthSamples);
  SeekAPU(64000 / 20, 1);
  EmuAPU(out.data(), 160, apu::kEmuLengthSamples);
  return 0;
}
