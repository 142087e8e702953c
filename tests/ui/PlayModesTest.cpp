/*
 * Checks the row that plays next, the play mode and loop texts, the loop limit and the
 * first-letter search. Each test passes small hand-made listings or plain values and compares the
 * result, so no window, player or stored setting takes part. The random choice takes its tick as
 * an argument, which makes its result repeatable.
 */
#include <gtest/gtest.h>

#include "ui/core/KeyHandler.h"
#include "ui/core/PlayModes.h"

namespace hibiki {
namespace {

// Files fill rows 2 to 4, so a result of 5 in the tests is one past the end and 1 is the folder
// row.
std::vector<TFilesItem> Listing() {
  // 0 drive, 1 folder, 2..4 files
  return {{fkDrive, "/", ""}, {fkFolder, "..", ""}, {fkFile, "a.mdx", ""},
          {fkFile, "b.mdx", ""}, {fkFile, "c.mdx", ""}};
}

TEST(PlayModes, NextRowByModeAndDirection) {
  struct Case {
    int32_t playing, mode, direction;
    uint32_t tick;
    int32_t expected;
  };
  // A random pick is the first file row plus tick modulo the three files: tick 5 gives 2 + 2 = 4,
  // and tick 0 may repeat the playing row. A direction just steps the row, so results 1 and 5 are
  // not playable files and the caller has to check the row.
  const Case cases[] = {
      {3, pmSingle, 0, 0, 3},     {3, pmSingle, +1, 0, 4},   {4, pmAll, 0, 0, 5},
      {2, pmAll, 0, 0, 3},        {4, pmAllRepeat, 0, 0, 2}, {3, pmAllRepeat, 0, 0, 4},
      {2, pmRandom, 0, 0, 2},     {2, pmRandom, 0, 4, 3},    {2, pmRandom, 0, 5, 4},
      {3, pmNone, 0, 0, -1},      {3, 7, 0, 0, -1},          {-1, pmAll, +1, 0, -1},
      {2, pmAll, -1, 0, 1},       {4, pmAll, +1, 0, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseNextRow(Listing(), c.playing, c.mode, c.direction, c.tick), c.expected)
        << "playing " << c.playing << " mode " << c.mode << " direction " << c.direction;
}

TEST(PlayModes, RandomWithOneSongPlaysItAgain) {
  const std::vector<TFilesItem> rows = {{fkFolder, "..", ""}, {fkFile, "x.mdx", ""}};
  EXPECT_EQ(ChooseNextRow(rows, 1, pmRandom, 0, 0xFFFFFFFFu), 1);
}

TEST(PlayModes, CaptionsAndLoopLimits) {
  EXPECT_EQ(PlayModeCaption(pmAllRepeat), "ALLRep");
  EXPECT_EQ(PlayModeCaption(9), "Error");
  EXPECT_EQ(ClampLoopMax(100), 99);
  EXPECT_EQ(ClampLoopMax(0), 1);
  EXPECT_EQ(LoopText(2), "AUTO 2 Loop.");
}

TEST(FirstLetterSearch, StartsAfterTheCursorAndWraps) {
  const std::vector<TFilesItem> rows = {{fkFolder, "alpha", ""}, {fkFile, "Abc.mdx", ""},
                                        {fkFile, "b.mdx", ""},   {fkFile, "apple.mdx", ""},
                                        {fkFile, "9th.mdx", ""}};
  EXPECT_EQ(FindFirstLetter(rows, 1, 'A'), 3);
  EXPECT_EQ(FindFirstLetter(rows, 3, 'A'), 1);   // wraps; the folder never matches
  EXPECT_EQ(FindFirstLetter(rows, 4, 'A'), 1);   // cursor on the last row: from row 0
  EXPECT_EQ(FindFirstLetter(rows, 0, '9'), 4);
  EXPECT_EQ(FindFirstLetter(rows, 2, 'B'), 2);   // the starting row itself last
  EXPECT_EQ(FindFirstLetter(rows, 0, 'Z'), -1);
}

}  // namespace
}  // namespace hibiki
