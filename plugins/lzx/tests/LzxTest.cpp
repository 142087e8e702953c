// SPDX-License-Identifier: GPL-3.0-or-later
// The LZX decoder: each token form, the end of the stream, runs, and the
// refusals of damaged blocks (no marker, past the stated length, past the
// input, a copy before the start, a stated length beyond the caller's bound).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LzxPacker.h"
#include "lzx/Lzx.h"

namespace hibiki::lzx {
namespace {

using testing::LzxWriter;

std::vector<uint8_t> Unpacked(const std::vector<uint8_t>& block, LzxResult expect = LzxResult::Ok) {
  std::vector<uint8_t> out;
  EXPECT_EQ(Unpack(block, 0, 1 << 20, out), expect);
  return out;
}

TEST(Lzx, TokenFormsDecode) {
  // Literals, a short copy with n = 3 (five bytes) from one back (a run), a long
  // copy in the two-byte form and one with the extra length byte.
  const auto block = LzxWriter()
                         .Literal('a')
                         .Literal('b')
                         .Literal('c')
                         .Short(3, 0xFF)
                         .Long(8, 4)
                         .Long(12, 12)
                         .End()
                         .Build(24);
  const auto out = Unpacked(block);
  EXPECT_EQ(std::string(out.begin(), out.end()), "abccccccabccabccccccabcc");
}

TEST(Lzx, ShortFormCopiesFromItsOffset) {
  const auto out =
      Unpacked(LzxWriter().Literal(1).Literal(2).Literal(3).Short(0, 0xFD).End().Build(5));
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 1, 2}));
}

TEST(Lzx, LongFormWithZeroLengthBitsAndZeroByteEndsTheStream) {
  // Bytes after the end token are never read.
  auto block = LzxWriter().Literal(7).End().Literal(8).Build(2);
  EXPECT_EQ(Unpacked(block), (std::vector<uint8_t>{7}));
}

TEST(Lzx, PackedDataRoundTrips) {
  std::vector<uint8_t> data;
  for (int i = 0; i < 20000; ++i) data.push_back(static_cast<uint8_t>((i * 7) % 251 ^ (i / 300)));
  const auto block = testing::Pack(data);
  EXPECT_LT(block.size(), data.size());
  EXPECT_EQ(Unpacked(block), data);
}

TEST(Lzx, DamagedBlocksAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    LzxResult result;
  };
  auto noMarker = LzxWriter().Literal(1).End().Build(1);
  noMarker[41] = 0x4D;
  auto oddMarker = LzxWriter().Literal(1).End().Build(1);
  oddMarker.insert(oddMarker.begin() + 38, 0x00);  // the marker now sits on an odd step
  auto cut = LzxWriter().Literal(1).Literal(2).Literal(3).End().Build(3);
  cut.resize(cut.size() - 3);
  const Case cases[] = {
      {"marker missing", noMarker, LzxResult::NoMarker},
      {"marker off the even steps", oddMarker, LzxResult::NoMarker},
      {"literal past the stated length", LzxWriter().Literal(1).Literal(2).End().Build(1),
       LzxResult::PastLength},
      {"copy past the stated length", LzxWriter().Literal(1).Short(3, 0xFF).End().Build(4),
       LzxResult::PastLength},
      {"stream cut before its end", cut, LzxResult::PastInput},
      {"no end token", LzxWriter().Literal(1).Build(1), LzxResult::PastInput},
      {"copy before the start", LzxWriter().Literal(1).Short(0, 0xFE).End().Build(3),
       LzxResult::BadReference},
      {"header only", std::vector<uint8_t>{0, 0, 0, 0, 'L', 'Z', 'X', ' '}, LzxResult::PastInput},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(Unpack(c.block, 0, 1 << 20, out), c.result) << c.what;
    EXPECT_STRNE(ResultText(c.result), "") << c.what;
  }
}

TEST(Lzx, StatedLengthBeyondTheBoundIsRefusedBeforeDecoding) {
  auto block = LzxWriter().Literal(1).End().Build(0xFFFFFFF0u);
  std::vector<uint8_t> out;
  EXPECT_EQ(Unpack(block, 0, 1 << 20, out), LzxResult::TooLarge);
  EXPECT_TRUE(out.empty());
}

TEST(Lzx, BlocksAreFoundAtTheirStart) {
  std::vector<uint8_t> data = {'t', 'i', 't', 'l', 'e'};
  const auto block = LzxWriter().Literal(9).End().Build(1);
  data.insert(data.end(), block.begin(), block.end());
  EXPECT_FALSE(IsLzx(data, 0));
  EXPECT_TRUE(IsLzx(data, 5));
  EXPECT_EQ(StatedLength(data, 5), 1u);
  std::vector<uint8_t> out;
  EXPECT_EQ(Unpack(data, 5, 16, out), LzxResult::Ok);
  EXPECT_EQ(out, std::vector<uint8_t>{9});
}

}  // namespace
}  // namespace hibiki::lzx
