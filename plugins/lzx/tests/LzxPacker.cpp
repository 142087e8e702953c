// SPDX-License-Identifier: GPL-3.0-or-later
#include "LzxPacker.h"

#include <algorithm>

namespace hibiki::lzx::testing {

// Writes the token stream the decoder reads, with flag bytes and data bytes interleaved in one
// vector. Bit appends an empty flag byte when the first of its eight bits is needed and patches
// later bits into it through flagAt_, while the token methods append data behind it. Pack chooses
// tokens greedily, closes the stream with End and lets Build put the header and marker in front.
void LzxWriter::Bit(int bit) {
  if (bitsUsed_ == 8) {
    flagAt_ = stream_.size();
    stream_.push_back(0);
    bitsUsed_ = 0;
  }
  if (bit) stream_[flagAt_] = static_cast<uint8_t>(stream_[flagAt_] | (0x80 >> bitsUsed_));
  ++bitsUsed_;
}

LzxWriter& LzxWriter::Literal(uint8_t byte) {
  Bit(1);
  stream_.push_back(byte);
  return *this;
}

LzxWriter& LzxWriter::Short(int n, uint8_t offsetByte) {
  Bit(0);
  Bit(0);
  Bit((n >> 1) & 1);
  Bit(n & 1);
  stream_.push_back(offsetByte);
  return *this;
}

LzxWriter& LzxWriter::Long(int distance, int length) {
  Bit(0);
  Bit(1);
  // Distance 8 gives 8184 << 3 = 0xFFC0; with length 4 the bytes are FF C2. Distances from 1 to
  // 8192 keep v within 16 bits.
  const int v = (8192 - distance) << 3;
  if (length >= 3 && length <= 9) {
    stream_.push_back(static_cast<uint8_t>(v >> 8));
    stream_.push_back(static_cast<uint8_t>((v & 0xF8) | (length - 2)));
  } else {
    stream_.push_back(static_cast<uint8_t>(v >> 8));
    stream_.push_back(static_cast<uint8_t>(v & 0xF8));
    // The clear low bits above announce this byte. It must not be 0, which would end the stream,
    // so length 2 is the smallest.
    stream_.push_back(static_cast<uint8_t>(length - 1));
  }
  return *this;
}

LzxWriter& LzxWriter::End() {
  Bit(0);
  Bit(1);
  stream_.insert(stream_.end(), {0, 0, 0});
  return *this;
}

std::vector<uint8_t> LzxWriter::Build(uint32_t statedLength) const {
  // 38 header bytes put the marker at the first position the decoder scans.
  std::vector<uint8_t> block(38, 0);
  block[4] = 'L';
  block[5] = 'Z';
  block[6] = 'X';
  block[7] = ' ';
  block[18] = static_cast<uint8_t>(statedLength >> 24);
  block[19] = static_cast<uint8_t>(statedLength >> 16);
  block[20] = static_cast<uint8_t>(statedLength >> 8);
  block[21] = static_cast<uint8_t>(statedLength);
  block.insert(block.end(), {0x7F, 0xFF, 0xFF, 0x4C});
  block.insert(block.end(), stream_.begin(), stream_.end());
  return block;
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& data) {
  LzxWriter w;
  size_t i = 0;
  while (i < data.size()) {
    size_t bestLen = 0, bestDist = 0;
    const size_t maxDist = std::min<size_t>(i, 8192);
    // Matches may run past i into the bytes being packed, which the decoder's forward copy
    // reproduces. On equal lengths the nearest distance stays, favouring the short form.
    for (size_t d = 1; d <= maxDist; ++d) {
      size_t len = 0;
      while (len < 256 && i + len < data.size() && data[i - d + len] == data[i + len]) ++len;
      if (len > bestLen) {
        bestLen = len;
        bestDist = d;
      }
    }
    // A two-byte match farther than 256 back falls through to literals: 18 bits against 26 for a
    // long copy.
    if (bestLen >= 2 && bestLen <= 5 && bestDist <= 256) {
      w.Short(static_cast<int>(bestLen - 2), static_cast<uint8_t>(256 - bestDist));
      i += bestLen;
    } else if (bestLen >= 3) {
      w.Long(static_cast<int>(bestDist), static_cast<int>(bestLen));
      i += bestLen;
    } else {
      w.Literal(data[i++]);
    }
  }
  w.End();
  return w.Build(static_cast<uint32_t>(data.size()));
}

}  // namespace hibiki::lzx::testing
