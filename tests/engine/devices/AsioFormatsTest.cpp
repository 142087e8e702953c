// SPDX-License-Identifier: GPL-3.0-or-later
// Sample conversion, buffer sizes, error texts and driver message answers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/devices/AsioFormats.h"

namespace hibiki {
namespace {

// Runs the ASIO helpers on fixed inputs, with no driver or device involved. AsioConvertBlock
// splits interleaved 16-bit stereo into one buffer per channel in the sample type asked for; the
// other helpers map numbers to names, error texts, buffer sizes and answers to driver messages.
// The tests share no state, so each can run alone.
TEST(AsioConvert, EveryWrittenTypeFromOneBlock) {
  const int16_t block[] = {-2, 1, 32767, -32768};
  struct Case {
    int32_t type;
    std::vector<uint8_t> left, right;
  };
  // Wider types carry the 16 bits in their top bytes, with zeros below and the low byte first: -2
  // is FE FF in 16 bits, 00 FE FF in 24 and 00 00 FE FF in 32.
  const Case cases[] = {
      {ASIOSTInt16LSB, {0xFE, 0xFF, 0xFF, 0x7F}, {0x01, 0x00, 0x00, 0x80}},
      {ASIOSTInt24LSB, {0x00, 0xFE, 0xFF, 0x00, 0xFF, 0x7F}, {0x00, 0x01, 0x00, 0x00, 0x00, 0x80}},
      {ASIOSTInt32LSB,
       {0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0xFF, 0x7F},
       {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80}},
  };
  for (const Case& c : cases) {
    // One extra byte per channel serves as a guard, so a write past the last frame changes its
    // 0xCC.
    std::vector<uint8_t> l(c.left.size() + 1, 0xCC), r(c.right.size() + 1, 0xCC);
    AsioConvertBlock(block, 4, l.data(), r.data(), 2, c.type);
    EXPECT_EQ(std::vector<uint8_t>(l.begin(), l.end() - 1), c.left) << AsioSampleTypeName(c.type);
    EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.end() - 1), c.right) << AsioSampleTypeName(c.type);
    EXPECT_EQ(l.back(), 0xCC);  // nothing past the frames
  }
}

TEST(AsioConvert, FloatsScaleToUnitRange) {
  // The divisor is 32768, so the lowest sample gives exactly -1.0 and 16384 gives 0.5, while the
  // highest, 32767, stays just below 1.0.
  const int16_t block[] = {-32768, 16384};
  float lf = 0, rf = 0;
  AsioConvertBlock(block, 2, &lf, &rf, 1, ASIOSTFloat32LSB);
  EXPECT_FLOAT_EQ(lf, -1.0f);
  EXPECT_FLOAT_EQ(rf, 0.5f);
  double ld = 0, rd = 0;
  AsioConvertBlock(block, 2, &ld, &rd, 1, ASIOSTFloat64LSB);
  EXPECT_DOUBLE_EQ(ld, -1.0);
  EXPECT_DOUBLE_EQ(rd, 0.5);
}

TEST(AsioConvert, OtherTypesWriteNothingAndCapacityLimitsFrames) {
  const int16_t block[] = {5, 6, 7, 8};
  // The samples are not zero, so a write would leave a trace: 5 stored as 16 bits with the high
  // byte first is 00 05 and shows in the second byte.
  for (int32_t type : std::vector<int32_t>{ASIOSTInt16MSB, ASIOSTInt24MSB, ASIOSTFloat32MSB,
                                           ASIOSTInt32LSB24, 99}) {
    uint8_t l[8] = {}, r[8] = {};
    AsioConvertBlock(block, 4, l, r, 2, type);
    EXPECT_EQ(l[0] | l[1] | r[0] | r[1], 0) << type;
  }
  int16_t l[2] = {0, 0}, r[2] = {0, 0};
  // The second argument counts samples over both channels, while the fifth counts frames. Two
  // samples make one frame, so the second frame asked for is not written.
  AsioConvertBlock(block, 2, l, r, 2, ASIOSTInt16LSB);  // room for one frame only
  EXPECT_EQ(l[0], 5);
  EXPECT_EQ(l[1], 0);
}

TEST(AsioFormats, TypeNames) {
  EXPECT_STREQ(AsioSampleTypeName(0), "Int16MSB");
  EXPECT_STREQ(AsioSampleTypeName(11), "Int32MSB24");
  EXPECT_STREQ(AsioSampleTypeName(19), "Float32LSB");
  EXPECT_STREQ(AsioSampleTypeName(27), "Int32LSB24");
  // A number without a name gives an empty text, whether it is a gap in the list or below zero.
  EXPECT_STREQ(AsioSampleTypeName(5), "");
  EXPECT_STREQ(AsioSampleTypeName(-1), "");
}

TEST(AsioFormats, ErrorDescriptions) {
  EXPECT_EQ(AsioErrorDescription(1061701536), "unique success return value for future calls.");
  EXPECT_EQ(AsioErrorDescription(-1000), "hardware input or output is not present or available.");
  EXPECT_EQ(AsioErrorDescription(-999),
            "hardware is malfunctioning. (can be returned by any driver function)");
  EXPECT_EQ(AsioErrorDescription(-998), "input parameter invalid.");
  EXPECT_EQ(AsioErrorDescription(-997), "hardware is in a bad mode or used in a bad mode.");
  EXPECT_EQ(AsioErrorDescription(-996),
            "hardware is not running when sample position is inquired.");
  EXPECT_EQ(AsioErrorDescription(-995),
            "sample clock or rate cannot be determined or is not present.");
  EXPECT_EQ(AsioErrorDescription(-994), "not enough memory for completing the request.");
  EXPECT_EQ(AsioErrorDescription(-993), "");
}

TEST(AsioFormats, BufferSizeRounding) {
  // The order is minimum, maximum, preferred, granularity. A size within the limits is rounded
  // down to the granularity, so 1000 becomes 15 * 64 = 960; one outside them gives the preferred
  // 512, not the nearer limit.
  const AsioBufferSizes d{64, 4096, 512, 64};
  EXPECT_EQ(AsioBufferSizeFor(1000, d), 960);
  EXPECT_EQ(AsioBufferSizeFor(32, d), 512);                      // below the minimum
  EXPECT_EQ(AsioBufferSizeFor(8192, d), 512);                    // above the maximum
  EXPECT_EQ(AsioBufferSizeFor(1000, {64, 4096, 512, 0}), 1000);  // granularity 0 counts as 1
}

TEST(AsioFormats, ReportedPreferredSize) {
  // A small preferred size is raised towards 1024, rounded down to the granularity and held to the
  // maximum. With steps of 100 that gives 1000, counted from zero and not from the minimum of 64,
  // and a maximum of 512 gives 512. A larger preferred size, such as 2048, is kept.
  EXPECT_EQ(AsioReportedBufferSizes({64, 2048, 256, 64}).preferred, 1024);
  EXPECT_EQ(AsioReportedBufferSizes({64, 2048, 256, 100}).preferred, 1000);
  EXPECT_EQ(AsioReportedBufferSizes({64, 512, 256, 64}).preferred, 512);
  EXPECT_EQ(AsioReportedBufferSizes({64, 4096, 2048, 64}).preferred, 2048);
  EXPECT_EQ(AsioReportedBufferSizes({64, 4096, 2048, 0}).granularity, 1);
}

TEST(AsioFormats, DriverMessageAnswers) {
  struct Case {
    int32_t selector, value;
    long answer;
    AsioHostAction action;
  };
  // For kAsioSelectorSupported the value names the selector being asked about; the other rows pass
  // 0. The reply to that question is separate from the reply to the message itself: a buffer size
  // change is answered 0 when asked about, but 1 with a reopen when it arrives. An unknown
  // selector gets 0 and no action.
  const Case cases[] = {
      {kAsioSelectorSupported, kAsioResetRequest, 1, AsioHostAction::None},
      {kAsioSelectorSupported, kAsioResyncRequest, 1, AsioHostAction::None},
      {kAsioSelectorSupported, kAsioSupportsTimeCode, 1, AsioHostAction::None},
      {kAsioSelectorSupported, kAsioBufferSizeChange, 0, AsioHostAction::None},
      {kAsioEngineVersion, 0, 2, AsioHostAction::None},
      {kAsioResetRequest, 0, 1, AsioHostAction::Reopen},
      {kAsioBufferSizeChange, 0, 1, AsioHostAction::Reopen},
      {kAsioResyncRequest, 0, 0, AsioHostAction::None},
      {kAsioLatenciesChanged, 0, 1, AsioHostAction::LatenciesChanged},
      {kAsioSupportsTimeInfo, 0, 1, AsioHostAction::None},
      {kAsioSupportsTimeCode, 0, 0, AsioHostAction::None},
      {42, 0, 0, AsioHostAction::None},
  };
  for (const Case& c : cases) {
    const AsioMessageAnswer a = AsioAnswerMessage(c.selector, c.value);
    EXPECT_EQ(a.answer, c.answer) << c.selector << "/" << c.value;
    EXPECT_EQ(a.action, c.action) << c.selector << "/" << c.value;
  }
}

}  // namespace
}  // namespace hibiki
