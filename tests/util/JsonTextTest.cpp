// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "util/JsonText.h"

namespace hibiki {
namespace {

TEST(JsonTextTest, QuotesAndEscapes) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nnext\ttab", R"("line\nnext\ttab")"},
      // Terminal escapes and the other C0, DEL and C1 controls stay escaped.
      {"a\x1b[2Jb", R"("a\u001B[2Jb")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"del\x7f", R"("del\u007F")"},
      {"csi\xc2\x9b", R"("csi\u009B")"},
      // Japanese text passes as it is.
      {"\xe6\x9b\xb2", "\"\xe6\x9b\xb2\""},
      // Bytes that are no UTF-8 (code page 932, truncated, overlong, surrogate) become U+FFFD.
      {"\x83\x65", "\"\xef\xbf\xbd\x65\""},
      {"\xe6\x9b", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace hibiki
