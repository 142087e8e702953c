// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as an SPC file: the header and tag reader with the title, and
// emulation of the bytes as a dump. Short inputs are repeated over a whole dump
// image, so the header, the tag, the program in RAM and the DSP registers all
// come from the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "drivers/spc/SpcHeader.h"
#include "spc/Apu.h"

namespace {

void ReadTitle(std::span<const uint8_t> bytes) {
  hibiki::TSPCInfo info;
  const int result = hibiki::ReadSpcHeader(bytes, info);
  (void)hibiki::SpcTitleText(result, info);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadTitle(std::span<const uint8_t>(data, size));
  if (size == 0) return 0;

  static std::vector<uint8_t> image;
  image.assign(data, data + size);
  if (image.size() < hibiki::spc::Apu::kSpcImageSize) {
    // The input repeated: copy what is there onto the end until the dump is full.
    image.resize(hibiki::spc::Apu::kSpcImageSize);
    for (size_t filled = size; filled < image.size();) {
      const size_t n = std::min(filled, image.size() - filled);
      std::memcpy(image.data() + filled, image.data(), n);
      filled += n;
    }
    ReadTitle(image);
  }
  hibiki::spc::Apu apu;
  if (!apu.LoadSpc(image)) return 0;
  apu.ClearEchoBuffer();
  // A short slice (a hundredth of a second, some ten thousand SPC700 cycles) in
  // two blocks: enough to run the input's program and every voice, echo and
  // noise path of the DSP, with little work per input.
  static std::vector<int16_t> out(2 * 160);
  for (int block = 0; block < 2; ++block) apu.Generate(out.data(), 160);
  return 0;
}
