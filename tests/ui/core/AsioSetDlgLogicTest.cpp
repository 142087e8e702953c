// SPDX-License-Identifier: GPL-3.0-or-later
// OK of the professional-output settings warns only about sample types whose
// output is not exact.
#include <gtest/gtest.h>

#include "ui/core/AsioSetDlgLogic.h"

namespace hibiki {
namespace {

TEST(AsioFormatWarning, OnlyTypesThatAreNotWrittenExactlyWarn) {
  struct Case {
    int32_t type;
    const char* startsWith;  // "" = no warning
  } cases[] = {
      {ASIOSTInt16LSB, ""},
      {ASIOSTInt24LSB, ""},
      {ASIOSTInt32LSB, ""},
      {ASIOSTFloat32LSB, ""},
      {ASIOSTFloat64LSB, ""},
      {ASIOSTInt16MSB, "左チャネルがMSBシリーズの出力フォーマットになっています。"},
      {ASIOSTFloat32MSB, "左チャネルがMSBシリーズの出力フォーマットになっています。"},
      {ASIOSTInt32MSB24, "左チャネルがMSBシリーズの出力フォーマットになっています。"},
      {ASIOSTInt32LSB16, "左チャネルが未サポートの出力フォーマットになっています。"},
      {ASIOSTInt32LSB24, "左チャネルが未サポートの出力フォーマットになっています。"},
  };
  for (const Case& c : cases) {
    const std::string warning = AsioFormatWarning("左", c.type);
    EXPECT_EQ(warning.substr(0, warning.find("\r\n")), c.startsWith) << AsioSampleTypeName(c.type);
  }
}

}  // namespace
}  // namespace hibiki
