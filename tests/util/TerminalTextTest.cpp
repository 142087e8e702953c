// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "util/TerminalText.h"

namespace hibiki {
namespace {

TEST(TerminalText, ControlCharactersBecomeQuestionMarks) {
  struct Case {
    std::string text, line, message;
  } cases[] = {
      {"plain テスト", "plain テスト", "plain テスト"},
      {"\x1b]0;title\x07x", "?]0;title?x", "?]0;title?x"},  // OSC with BEL
      {"\x1b[2J\x7f", "?[2J?", "?[2J?"},                    // CSI, DEL
      {"a\tb", "a b", "a b"},
      {"one\ntwo\r", "one?two?", "one\ntwo?"},
      {"one\r\ntwo", "one??two", "one\ntwo"},  // a message's CR LF is one line break
      {"\xc2\x9b"
       "31m",
       "?31m", "?31m"},  // C1 CSI as UTF-8
      {"\x9b"
       "31m\xff",
       "?31m?", "?31m?"},        // stray bytes
      {"\xe3\x83", "??", "??"},  // a cut character
      {std::string("nul\0x", 5), "nul?x", "nul?x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalSafe(c.text), c.line) << c.text;
    EXPECT_EQ(TerminalSafe(c.text, true), c.message) << c.text;
  }
}

}  // namespace
}  // namespace hibiki
