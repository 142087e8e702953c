// SPDX-License-Identifier: GPL-3.0-or-later
// The conformance vectors of the format notes: repeats, ties, slurs, gates,
// key-on delay, the SSG envelope, part synchronisation and loop counting.
#include <gtest/gtest.h>

#include "FmpListing.h"
#include "FmpTestRig.h"

namespace hibiki::fmp {
namespace {

using testing::KeyOffTicks;
using testing::KeyOnTicks;
using testing::Play;
using testing::WriteLog;

std::string Fm1(const std::string& body, const std::string& flags = "0") {
  return std::string(".flags ") + flags + "\n" + testing::kSineVoice + ".part fm1 a\na: tone 00 " +
         body + "\n";
}

// The F-number low byte FM1 is given at each key-on.
std::vector<uint8_t> KeyedNotes(Driver& driver, int ticks) {
  WriteLog log(driver);
  std::vector<uint8_t> notes;
  for (int t = 1; t <= ticks; ++t) {
    uint8_t low = 0;
    for (const auto& [a, v] : log.Tick()) {
      if (a == 0xA0) low = v;
      if (a == 0x28 && v == 0xF0) notes.push_back(low);
    }
  }
  return notes;
}

TEST(FmpConformance, RepeatWithBreakPlaysCDCDCE) {
  Driver driver;
  Play(driver, Fm1("s: o4c:04 break brk(e) o4d:04 repeat 03 rep(s) 03 e: o4e:04 end"));
  EXPECT_EQ(KeyOnTicks(driver, 0, 24), (std::vector<int>{1, 5, 9, 13, 17, 21}));
  driver.Start();
  EXPECT_EQ(KeyedNotes(driver, 24), (std::vector<uint8_t>{0x6A, 0xB6, 0x6A, 0xB6, 0x6A, 0x0B}));
  // Leaving the loop restores its counter: the song plays the same again.
  driver.Start();
  EXPECT_EQ(KeyedNotes(driver, 24), (std::vector<uint8_t>{0x6A, 0xB6, 0x6A, 0xB6, 0x6A, 0x0B}));
}

TEST(FmpConformance, TiesAndSlurs) {
  struct Case {
    const char* body;
    std::vector<int> keyOffsBefore9;  // key-offs of FM1 in ticks 1..8
    std::vector<uint8_t> pitches;     // F-number low bytes written in ticks 1..12
  };
  const Case cases[] = {
      {"tie o4c:04 o4c:04 end", {}, {0x6A}},
      {"tie o4c:04 o4d:04 end", {}, {0x6A, 0xB6}},
      {"tie o4c:04 slur o4d:04 o4e:04 end", {5}, {0x6A, 0xB6, 0x0B}},
  };
  for (const Case& c : cases) {
    Driver driver;
    Play(driver, Fm1(c.body));
    WriteLog log(driver);
    std::vector<int> offs;
    std::vector<uint8_t> pitches;
    for (int t = 1; t <= 12; ++t) {
      for (const auto& [a, v] : log.Tick()) {
        if (t <= 8 && a == 0x28 && v == 0x00) offs.push_back(t);
        if (a == 0xA0) pitches.push_back(v);
      }
    }
    offs.erase(std::unique(offs.begin(), offs.end()), offs.end());
    EXPECT_EQ(offs, c.keyOffsBefore9) << c.body;
    EXPECT_EQ(pitches, c.pitches) << c.body;
  }
}

TEST(FmpConformance, GatesAndKeyOnDelay) {
  struct Case {
    const char* flags;
    const char* body;
    std::vector<int> keyOns, keyOffs;
  };
  const Case cases[] = {
      {"1", "gate 04 o4c:18 end", {1}, {14, 25}},  // Q gate: 4/8 of 24 ticks
      {"0", "gate 05 o4c:18 end", {1}, {21, 25}},  // direct gate: 5 ticks before the end
      {"0", "o4c:04 keydelay 03 o4d:08 end", {1, 8}, {5, 13}},
  };
  for (const Case& c : cases) {
    Driver driver;
    Play(driver, Fm1(c.body, c.flags));
    EXPECT_EQ(KeyOnTicks(driver, 0, 30), c.keyOns) << c.body;
    driver.Start();
    EXPECT_EQ(KeyOffTicks(driver, 0, 30), c.keyOffs) << c.body;
  }
}

TEST(FmpConformance, SsgEnvelopeLevels) {
  Driver driver;
  Play(driver, ".part ssg1 a\na: voltab 0F env 80 20 10 80 04 20 30 14 61 08 74\n");
  WriteLog log(driver);
  std::vector<int> levels;
  for (int t = 1; t <= 28; ++t)  // the note (20 ticks) and the rest (8); the part ends at tick 29
    for (const auto& [a, v] : log.Tick())
      if (a == 0x08) levels.push_back(v);
  const std::vector<int> expected = {10, 12, 14, 14, 13, 12, 11, 10, 9, 7, 7, 7,
                                     7,  6,  6,  6,  6,  5,  5,  5,  3, 1, 0};
  EXPECT_EQ(levels, expected);
}

TEST(FmpConformance, SyncReleasesWaitingParts) {
  // Released by a later part: keys on the next tick; by an earlier one: the same tick.
  Driver later;
  Play(later,
       std::string(testing::kSineVoice) +
           ".part fm1 a\n.part fm2 b\na: tone 00 wait o4c:08 end\nb: r:0A sync 01 r:10 end\n");
  EXPECT_EQ(KeyOnTicks(later, 0, 20), (std::vector<int>{12}));
  Driver earlier;
  Play(earlier,
       std::string(testing::kSineVoice) +
           ".part fm2 a\n.part fm1 b\na: tone 00 wait o4c:08 end\nb: r:0A sync 02 r:10 end\n");
  EXPECT_EQ(KeyOnTicks(earlier, 1, 20), (std::vector<int>{11}));
}

TEST(FmpConformance, LoopCountWhenEveryPartHasWrapped) {
  Driver driver;
  Play(driver, std::string(testing::kSineVoice) +
                   ".part fm1 a a\n.part ssg1 b b\n.part rhythm c c\n"
                   "a: o4c:08 end\nb: voltab 0F o4c:0C end\nc: 01 0C 93\n");
  std::vector<int> counts;
  int last = 0;
  for (int t = 1; t <= 40; ++t) {
    driver.Tick();
    if (driver.LoopCount() != last) {
      last = driver.LoopCount();
      counts.push_back(t);
    }
  }
  EXPECT_EQ(counts, (std::vector<int>{13, 25, 37}));
  int32_t length = 0, loop = 0;
  ASSERT_TRUE(driver.MeasureLength(&length, &loop));
  EXPECT_GT(length, 0);
  EXPECT_NEAR(loop, 12 * 15.577, 1.5);  // twelve ticks at the initial Timer B 0xCA
}

TEST(FmpConformance, NotelessLoopEndsThePartInsteadOfSpinning) {
  Driver driver;
  Play(driver, std::string(testing::kSineVoice) + ".part fm1 a b\na: o4c:04 b: tone 00 end\n");
  for (int t = 0; t < 10; ++t) driver.Tick();
  EXPECT_EQ(driver.LoopCount(), Driver::kEndedLoopCount);
}

}  // namespace
}  // namespace hibiki::fmp
