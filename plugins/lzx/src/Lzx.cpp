// SPDX-License-Identifier: GPL-3.0-or-later
#include "lzx/Lzx.h"

namespace hibiki::lzx {
namespace {

// Decodes one packed block into a byte vector. Unpack checks the tag and the stated length, finds
// the marker, then loops over tokens. Reader hands out flag bits and data bytes from one shared
// position, so the order of Bit and Byte calls is the stream format itself. Copy extends the
// output from bytes already written there. Each step reports its own failure, and out then holds
// whatever was decoded up to that point.
constexpr size_t kTagOffset = 4;
constexpr size_t kLengthOffset = 18;
constexpr size_t kScanOffset = 38;
constexpr uint8_t kMarker[4] = {0x7F, 0xFF, 0xFF, 0x4C};

// Stream bytes in order; flag bits come from whole bytes of the same stream,
// most significant bit first.
class Reader {
 public:
  Reader(std::span<const uint8_t> data, size_t pos) : data_(data), pos_(pos) {}
  bool Byte(uint8_t& b) {
    if (pos_ >= data_.size()) return false;
    b = data_[pos_++];
    return true;
  }
  // A flag byte is fetched only when a bit is needed and none is left, so it sits in the stream
  // just where its first bit is used, between data bytes. Fetching it earlier would swallow a data
  // byte.
  bool Bit(int& bit) {
    if (bitsLeft_ == 0) {
      if (!Byte(flags_)) return false;
      bitsLeft_ = 8;
    }
    bit = (flags_ >> 7) & 1;
    flags_ = static_cast<uint8_t>(flags_ << 1);
    --bitsLeft_;
    return true;
  }

 private:
  std::span<const uint8_t> data_;
  size_t pos_;
  uint8_t flags_ = 0;
  int bitsLeft_ = 0;
};

LzxResult Copy(std::vector<uint8_t>& out, size_t distance, size_t length, size_t limit) {
  // This check must come before the subtraction below, which would wrap for a distance larger than
  // the output.
  if (distance == 0 || distance > out.size()) return LzxResult::BadReference;
  if (out.size() + length > limit) return LzxResult::PastLength;
  size_t from = out.size() - distance;
  // Byte by byte forward: a distance shorter than the length repeats.
  for (size_t i = 0; i < length; ++i) out.push_back(out[from++]);
  return LzxResult::Ok;
}

}  // namespace

bool IsLzx(std::span<const uint8_t> data, size_t start) {
  // Testing start against the size first keeps the unsigned subtraction from wrapping.
  return start <= data.size() && data.size() - start >= kTagOffset + 4 && data[start + 4] == 'L' &&
         data[start + 5] == 'Z' && data[start + 6] == 'X' && data[start + 7] == ' ';
}

uint32_t StatedLength(std::span<const uint8_t> data, size_t start) {
  if (!IsLzx(data, start) || data.size() - start < kLengthOffset + 4) return 0;
  const uint8_t* p = data.data() + start + kLengthOffset;
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

LzxResult Unpack(std::span<const uint8_t> data, size_t start, size_t maxLength,
                 std::vector<uint8_t>& out) {
  out.clear();
  if (!IsLzx(data, start)) return LzxResult::NoMarker;
  // StatedLength returns 0 for a header cut short, so that case is told apart here from a real
  // length of 0.
  if (data.size() - start < kLengthOffset + 4) return LzxResult::PastInput;
  const size_t stated = StatedLength(data, start);
  if (stated > maxLength) return LzxResult::TooLarge;
  size_t streamAt = 0;
  // The even steps count from start, not from the beginning of data: a block at 5 is scanned at
  // 43, 45 and so on.
  for (size_t at = start + kScanOffset; at + 4 <= data.size(); at += 2) {
    if (data[at] == kMarker[0] && data[at + 1] == kMarker[1] && data[at + 2] == kMarker[2] &&
        data[at + 3] == kMarker[3]) {
      streamAt = at + 4;
      break;
    }
  }
  // 0 can mean "not found" because a found stream begins at 42 or later.
  if (streamAt == 0) return LzxResult::NoMarker;
  out.reserve(stated);
  Reader in(data, streamAt);
  for (;;) {
    int bit = 0;
    if (!in.Bit(bit)) return LzxResult::PastInput;
    if (bit == 1) {
      uint8_t b = 0;
      if (!in.Byte(b)) return LzxResult::PastInput;
      if (out.size() >= stated) return LzxResult::PastLength;
      out.push_back(b);
      continue;
    }
    if (!in.Bit(bit)) return LzxResult::PastInput;
    size_t distance = 0;
    size_t length = 0;
    if (bit == 0) {
      int hi = 0, lo = 0;
      uint8_t o = 0;
      if (!in.Bit(hi) || !in.Bit(lo) || !in.Byte(o)) return LzxResult::PastInput;
      length = static_cast<size_t>(hi * 2 + lo) + 2;
      // Offset byte 0xFF gives distance 1 and 0x00 gives 256; the two bits give lengths 2 to 5.
      distance = 256 - size_t{o};
    } else {
      uint8_t h = 0, l = 0;
      if (!in.Byte(h) || !in.Byte(l)) return LzxResult::PastInput;
      // The upper 13 bits hold the distance and the low 3 the length: FF C2 gives 8192 - 8184 = 8
      // and 2 + 2 = 4.
      distance = 8192 - ((size_t{h} * 256 + l) >> 3);
      if ((l & 7) != 0) {
        length = size_t{l & 7u} + 2;
      } else {
        uint8_t c = 0;
        if (!in.Byte(c)) return LzxResult::PastInput;
        // The end token returns before its distance is looked at, and Ok does not require the
        // output to have reached the stated length.
        if (c == 0) return LzxResult::Ok;
        length = size_t{c} + 1;
      }
    }
    if (const LzxResult r = Copy(out, distance, length, stated); r != LzxResult::Ok) return r;
  }
}

const char* ResultText(LzxResult result) {
  switch (result) {
    case LzxResult::Ok: return "";
    case LzxResult::NoMarker: return "LZX:no stream marker";
    case LzxResult::TooLarge: return "LZX:unpacked size too large";
    case LzxResult::PastLength: return "LZX:data runs past its stated size";
    case LzxResult::PastInput: return "LZX:data ends too early";
    case LzxResult::BadReference: return "LZX:copy reaches before the start";
  }
  // Reached only by a value outside the enumerators.
  return "LZX:error";
}

}  // namespace hibiki::lzx
