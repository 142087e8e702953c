// SPDX-License-Identifier: GPL-3.0-or-later
// LZX-packed blocks of X68000 song files: a header with the "LZX " tag at +4
// and the unpacked length (big-endian 32-bit) at +18, then, after the marker
// 7F FF FF 4C found on an even step from +38, an LZ77 stream of flag bits and
// bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hibiki::lzx {

enum class LzxResult {
  Ok,
  NoMarker,      // the stream's start marker is missing
  TooLarge,      // the stated length is beyond what the caller accepts
  PastLength,    // the stream writes beyond its stated length
  PastInput,     // the stream reads beyond the end of the input
  BadReference,  // a copy reaches before the start of the output
};

// Whether a packed block starts at start ("LZX " at start + 4).
bool IsLzx(std::span<const uint8_t> data, size_t start);
// The unpacked length the header states; 0 when there is no header.
uint32_t StatedLength(std::span<const uint8_t> data, size_t start);

// Unpacks the block at start into out (replaced). maxLength bounds the stated
// length, so a damaged header cannot ask for any amount of memory.
LzxResult Unpack(std::span<const uint8_t> data, size_t start, size_t maxLength,
                 std::vector<uint8_t>& out);

// A short English reason for a failed unpack.
const char* ResultText(LzxResult result);

}  // namespace hibiki::lzx
