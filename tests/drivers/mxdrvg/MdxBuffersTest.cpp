// SPDX-License-Identifier: GPL-3.0-or-later
// The song and bank buffers of the MXDRVg adapter: the header checks and their
// messages, PDX name lengths, the 0x0F padding, the header bytes, LZX-packed
// bodies and banks and the refusal of damaged ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LzxPacker.h"
#include "drivers/mxdrvg/MdxBuffers.h"

namespace hibiki {
namespace {

// Song and bank files are put together in memory, passed to the two buffer builders, and the
// result is compared byte for byte or the refusal by its exact message. Valid songs come from one
// helper that joins title, terminator, bank name, closing zero and body; malformed ones are mostly
// spelled out as literals. Packed input is judged against the buffer of the same data unpacked, so
// the plain build has to succeed first.
std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}
// A literal with its zero bytes, without the closing one.
template <size_t N>
std::vector<uint8_t> Raw(const char (&text)[N]) {
  // The array size keeps zero bytes inside the literal, where a conversion through std::string
  // would stop at the first one. N - 1 drops only the terminator the compiler adds.
  return std::vector<uint8_t>(text, text + N - 1);
}

// Lays out title, CR LF 0x1A, bank name, one zero byte, body. An empty bank name still gets its
// zero, so the body begins right after it.
std::vector<uint8_t> File(const std::string& title, const std::string& pdxName,
                          std::vector<uint8_t> body) {
  auto file = Bytes(title + "\r\n\x1a" + pdxName);
  file.push_back(0);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// The last byte is not 0x0F, so this body gets no padding and its buffer is exactly 8 + 8 bytes.
const std::vector<uint8_t> kBody = {0x00, 0x14, 0x00, 0x14, 0xF1, 0x00, 0x11, 0x22};

TEST(MdxBuffers, HeaderChecksRefuseWithTheirMessages) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* error;
  };
  // Several cases sit right at a limit: a bank name of 127 bytes is refused while the next test
  // accepts 126, and a body as large as the whole buffer fails because the 8-byte header needs
  // room too. The 70000-byte title pushes the start of the body past 0x10000 although the body
  // itself is tiny.
  const Case cases[] = {
      {"first byte zero", Raw("\0title\r\n\x1a\0body"), "先頭バイトが$00です。"},
      {"CR LF without 0x1A", Raw("title\r\nX\0body"), "タイトル終了が$0a,1a以外です。"},
      {"CR alone", Raw("title\rX\x1a\0body"), "タイトル終了が$0a,1a以外です。"},
      {"no CR at all", Bytes("title without an end"), "MDXReadByte:OverPointer"},
      {"ends after the CR", Bytes("title\r"), "MDXReadByte:OverPointer"},
      {"name not ended",
       Bytes("title\r\n\x1a"
             "abc"),
       "MDXReadByte:OverPointer"},
      {"no body", File("title", "kit", {}), "MDXReadByte:OverPointer"},
      {"PDX name of 127", File("t", std::string(127, 'p'), kBody),
       "PDXファイル名が127文字以上です。"},
      {"body beyond 64 KB", File(std::string(70000, 't'), "", kBody),
       "データ開始位置が$10000以上です。"},
      {"body beyond the buffer", File("t", "", std::vector<uint8_t>(kMdxBufferSize, 1)),
       "MDXバッファに収まりません。"},
  };
  for (const Case& c : cases) {
    TMdxSong song;
    std::string error;
    EXPECT_FALSE(BuildMdxBuffer(c.file, song, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(MdxBuffers, SongBufferIsHeaderAndBody) {
  TMdxSong song;
  std::string error;
  ASSERT_TRUE(BuildMdxBuffer(File("My song", std::string(126, 'p'), kBody), song, error)) << error;
  EXPECT_EQ(song.title, "My song");
  // The header is 8 bytes long and holds 0x0008, the offset of the body, big-endian in bytes 4 and
  // 5. Title and bank name do not enter the buffer.
  std::vector<uint8_t> expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08};
  expected.insert(expected.end(), kBody.begin(), kBody.end());
  EXPECT_EQ(song.buffer, expected);

  // A body ending on 0x0F grows by exactly four of them.
  auto padded = kBody;
  // Nine body bytes now end in 0x0F, so the buffer is 8 + 9 + 4 = 21 bytes and its last five are
  // all 0x0F.
  padded.push_back(0x0F);
  ASSERT_TRUE(BuildMdxBuffer(File("t", "", padded), song, error));
  EXPECT_EQ(song.buffer.size(), 8 + padded.size() + 4);
  EXPECT_EQ(std::vector<uint8_t>(song.buffer.end() - 5, song.buffer.end()),
            std::vector<uint8_t>(5, 0x0F));

  // A title of several lines ends at its CR LF 0x1A; long titles keep 255 bytes.
  ASSERT_TRUE(BuildMdxBuffer(File("line one\r\nline two", "", kBody), song, error)) << error;
  EXPECT_EQ(song.title, "line one\r\nline two");
  ASSERT_TRUE(BuildMdxBuffer(File(std::string(300, 'x'), "", kBody), song, error));
  // Only the stored title is cut; the body after the 300 bytes is still found.
  EXPECT_EQ(song.title.size(), 255u);

  EXPECT_TRUE(IsKaguraSampleTitle("Demo tune BY Kirameki"));
  EXPECT_FALSE(IsKaguraSampleTitle("by kira"));
}

TEST(MdxBuffers, PackedBodiesUnpackAndDamagedOnesAreRefused) {
  std::vector<uint8_t> body;
  // A pattern repeating every 37 bytes gives the packer earlier data to refer to. It ends in 2999
  // % 37 = 2, so no padding comes into the comparison.
  for (int i = 0; i < 3000; ++i) body.push_back(static_cast<uint8_t>(i % 37));
  TMdxSong plain, packed;
  std::string error;
  ASSERT_TRUE(BuildMdxBuffer(File("t", "kit", body), plain, error));
  ASSERT_TRUE(BuildMdxBuffer(File("t", "kit", lzx::testing::Pack(body)), packed, error)) << error;
  EXPECT_EQ(packed.buffer, plain.buffer);
  // A whole file packed with LZX is unpacked before its header is read.
  TMdxSong whole;
  ASSERT_TRUE(BuildMdxBuffer(lzx::testing::Pack(File("t", "kit", body)), whole, error)) << error;
  EXPECT_EQ(whole.title, "t");
  EXPECT_EQ(whole.buffer, plain.buffer);

  using lzx::testing::LzxWriter;
  // Built as a valid block of one literal, then spoiled by a single overwritten byte, so the
  // marker is the only thing wrong with it.
  auto noMarker = LzxWriter().Literal(1).End().Build(1);
  noMarker[40] = 0;
  auto cut = lzx::testing::Pack(body);
  cut.resize(cut.size() / 2);
  const std::vector<uint8_t> damaged[] = {
      noMarker,
      LzxWriter().Literal(1).Literal(2).End().Build(1),    // past its stated length
      cut,                                                 // past its input
      LzxWriter().Literal(1).End().Build(kMdxBufferSize),  // beyond the buffer
  };
  for (const auto& block : damaged) {
    EXPECT_FALSE(BuildMdxBuffer(File("t", "", block), packed, error));
    // Searching backwards from position 0 can match only there, so this tests that the message
    // starts with the prefix.
    EXPECT_EQ(error.rfind("LZX:", 0), 0u) << error;
  }
}

TEST(MdxBuffers, BankBufferIsHeaderAndBank) {
  const std::vector<uint8_t> bank(2000, 0x5A);
  std::vector<uint8_t> buffer;
  std::string error;
  ASSERT_TRUE(BuildPdxBuffer(bank, buffer, error));
  // The bank header has 9 bytes, and 0x0009 in bytes 4 and 5 is the offset at which the bank
  // starts.
  const std::vector<uint8_t> header = {0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 9), header);
  EXPECT_EQ(buffer.size(), 9 + bank.size());
  std::vector<uint8_t> fromPacked;
  ASSERT_TRUE(BuildPdxBuffer(lzx::testing::Pack(bank), fromPacked, error));
  EXPECT_EQ(fromPacked, buffer);
  // A bank that fills the whole buffer size leaves no room for the 9 header bytes and is refused.
  EXPECT_FALSE(BuildPdxBuffer(std::vector<uint8_t>(kPdxBufferSize, 0), buffer, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace hibiki
