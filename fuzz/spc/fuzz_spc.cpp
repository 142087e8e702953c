// Arbitrary bytes as an SPC file: the header and tag reader with the title, and
// emulation of the bytes as a dump. Short inputs are repeated over a whole dump
// image, so the header, the tag, the program in RAM and the DSP registers all
// come from the input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/spc/SpcHeader.h"
#include "spc/Apu.h"

namespace {

void ReadTitle(std::span<const uint8_t> bytes) {
  hibiki::TSPCInfo info;
  const int result = hibiki::ReadSpcHeader(bytes, info);
  (void)hibiki::SpcTitleText(result, info, "fuzz.spc");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadTitle(std::span<const uint8_t>(data, size));
  if (size == 0) return 0;

  std::vector<uint8_t> image(data, data + size);
  if (image.size() < hibiki::spc::Apu::kSpcImageSize) {
    image.resize(hibiki::spc::Apu::kSpcImageSize);
    for (size_t i = size; i < image.size(); ++i) image[i] = data[i % size];
    ReadTitle(image);
  }
  hibiki::spc::Apu apu;
  if (!apu.LoadSpc(image)) return 0;
  apu.ClearEchoBuffer();
  std::vector<int16_t> out(2 * 1024);
  for (int block = 0; block < 8; ++block) apu.Generate(out.data(), 1024);  // a quarter second
  return 0;
}
