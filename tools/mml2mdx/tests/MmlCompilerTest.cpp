// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "MmlCompiler.h"
#include "mdx/MdxFile.h"
#include "mdx/MdxSequencer.h"

namespace hibiki::mml {
namespace {

// Compiles small MML sources and checks the result byte by byte, through the MDX reader and by
// playing it in the sequencer. Compile puts a title, a bank name and this voice in front of each
// body, so its callers start from a complete song. The error test calls CompileMml directly, which
// keeps line numbers counted from the case's own text.
const char* kVoice = R"(@1 = {
  31 0 0 15 0 0 0 1 0 0 0
  31 0 0 15 0 127 0 1 0 0 0
  31 0 0 15 0 127 0 1 0 0 0
  31 0 0 15 0 127 0 1 0 0 0
  7 0 1 }
)";

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns one.
mdx::MdxFile Compile(const std::string& body) {
  const auto r = CompileMml(std::string("#title \"t\"\n#pcmfile \"kit.pdx\"\n") + kVoice + body);
  EXPECT_TRUE(r.ok) << r.error;
  mdx::MdxFile f;
  std::string error;
  EXPECT_TRUE(f.Parse(r.mdx, &error)) << error;
  return f;
}

TEST(MmlCompiler, HeaderVoiceAndNotes) {
  const auto f = Compile("A t120 @1 v15 o4 l4 a a8 r8 >c\n");
  EXPECT_EQ(f.Title(), "t");
  EXPECT_EQ(f.PdxName(), "kit.pdx");
  EXPECT_EQ(f.TrackCount(), 9);
  ASSERT_NE(f.FindVoice(1), nullptr);
  EXPECT_EQ(f.FindVoice(1)->FeedbackConnection(), 7);
  EXPECT_EQ(f.FindVoice(1)->Op(1, 2), 127) << "the second text row is C1, register slot 2";
  const auto b = f.Bytes();
  const auto at = *f.TrackStart(0);
  // The a in octave 4 is 0x80 + 54 with 48 - 1 ticks; after > the c is 60 - 3 = 57. F1 00 ends a
  // track without a loop point.
  const std::vector<uint8_t> expected = {0xFF, static_cast<uint8_t>(TimerBForBpm(120)),
                                         0xFD, 1,
                                         0xFB, 15,
                                         0xB6, 47,
                                         0xB6, 23,
                                         23,   0x80 + 57,
                                         47,   0xF1,
                                         0x00};
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + at, b.begin() + at + expected.size()), expected);
  EXPECT_EQ(TimerBForBpm(120), 215);
}

TEST(MmlCompiler, RepeatsEscapeAndLoopPlayInTheSequencer) {
  // 3 passes of (c, escape on last, d) then a looping e
  const auto f = Compile("A @1 l%4 [c / d]3 L e\n");
  mdx::MdxSequencer seq;
  seq.Start(&f, nullptr, nullptr);
  // The repeat plays c d c d c, 5 notes of 4 ticks; three rounds of e take 12 more, and the last
  // tick starts the fourth round.
  for (int i = 0; i < 4 * 5 + 4 * 3 + 1; ++i) seq.Tick();
  EXPECT_EQ(seq.LoopCount(), 3);
  EXPECT_TRUE(seq.TakeMessages().empty());
  EXPECT_EQ(seq.View(0).note, 4 * 12 + 4 - 3);
}

TEST(MmlCompiler, SixteenTracksWhenPcm8TracksAreUsed) {
  // P is the ninth track and still fits the short form; Q is what asks for 16.
  const auto f = Compile("P n0,8\nQ F3 n1,8\n");
  EXPECT_EQ(f.TrackCount(), 16);
  EXPECT_EQ(f.Bytes()[*f.TrackStart(0)], 0xE8);
}

TEST(MmlCompiler, ReportsErrorsWithLineNumbers) {
  struct Case {
    const char* src;
    const char* msg;
  } cases[] = {
      {"A c4 x\n", "line 1: unknown command 'x'"},
      {"\nA o9\n", "line 2: octave out of range"},
      {"A [c\n", "not closed"},
      {"Z c\n", "track letters"},
      {"A c7\n", "divide 192"},
      {"@2 = { 1 2 3 }\n", "4 x 11 + 3"},
  };
  for (const auto& c : cases) {
    const auto r = CompileMml(c.src);
    EXPECT_FALSE(r.ok) << c.src;
    EXPECT_NE(r.error.find(c.msg), std::string::npos) << c.src << " -> " << r.error;
  }
}

}  // namespace
}  // namespace hibiki::mml
