// SPDX-License-Identifier: GPL-3.0-or-later
// Writes LZX-packed blocks for tests: the three token forms by hand, or a whole
// buffer packed greedily.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hibiki::lzx::testing {

class LzxWriter {
 public:
  LzxWriter& Literal(uint8_t byte);
  // Short copy: n 0..3 copies n + 2 bytes from 256 - offsetByte back.
  LzxWriter& Short(int n, uint8_t offsetByte);
  // Long copy from distance 1..8192: lengths 3..9 in the two bytes, 2..256 with
  // the extra byte.
  LzxWriter& Long(int distance, int length);
  LzxWriter& End();
  // The whole block: header (stating length), marker, stream.
  std::vector<uint8_t> Build(uint32_t statedLength) const;
  const std::vector<uint8_t>& Stream() const { return stream_; }

 private:
  void Bit(int bit);
  std::vector<uint8_t> stream_;
  size_t flagAt_ = 0;
  int bitsUsed_ = 8;
};

// data packed into one block stating its real length.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& data);

}  // namespace hibiki::lzx::testing
