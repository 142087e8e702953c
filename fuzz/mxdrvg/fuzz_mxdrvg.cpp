// SPDX-License-Identifier: GPL-3.0-or-later
// Input: one selector byte, then the data. Selector bit 0 clear: the data is an
// MDX file read into a song buffer (title and name checks, an LZX-packed body);
// set: the data is an LZX block unpacked on its own and as a PDX bank. Both
// bound their output by the fixed buffers, so every input is little work.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drivers/mxdrvg/MdxBuffers.h"
#include "lzx/Lzx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool lzxOnly = (data[0] & 1) != 0;
  const std::span<const uint8_t> input(data + 1, size - 1);
  if (!lzxOnly) {
    hibiki::TMdxSong song;
    std::string error;
    if (hibiki::BuildMdxBuffer(input, song, error) && song.buffer.size() > hibiki::kMdxBufferSize)
      __builtin_trap();
    return 0;
  }
  std::vector<uint8_t> out;
  if (hibiki::lzx::Unpack(input, 0, 1 << 16, out) == hibiki::lzx::LzxResult::Ok &&
      out.size() > hibiki::lzx::StatedLength(input, 0))
    __builtin_trap();
  std::vector<uint8_t> bank;
  std::string error;
  hibiki::BuildPdxBuffer(input, bank, error);
  return 0;
}
