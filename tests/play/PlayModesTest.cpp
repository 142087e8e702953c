// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "play/PlayModes.h"

namespace hibiki {
namespace {

// Files start at row 2, so a wrap or a random pick that ignored the drive and folder rows would
// show up as a wrong index.
std::vector<TFilesItem> Listing() {
  // 0 drive, 1 folder, 2..4 files
  return {{fkDrive, "/", ""},
          {fkFolder, "..", ""},
          {fkFile, "a.mdx", ""},
          {fkFile, "b.mdx", ""},
          {fkFile, "c.mdx", ""}};
}

TEST(PlayModes, NextRowByModeAndDirection) {
  struct Case {
    int32_t playing, mode, direction;
    uint32_t tick;
    int32_t expected;
  };
  // Direction 0 is a song ending by itself: pmSingle then repeats row 3, while +1 still moves to
  // 4. Results may leave the file rows: pmAll gives 5 past the end and 1, the folder, going back.
  // The random cases fit 2 + tick % 3, so tick 5 gives 4.
  const Case cases[] = {
      {3, pmSingle, 0, 0, 3}, {3, pmSingle, +1, 0, 4},   {4, pmAll, 0, 0, 5},
      {2, pmAll, 0, 0, 3},    {4, pmAllRepeat, 0, 0, 2}, {3, pmAllRepeat, 0, 0, 4},
      {2, pmRandom, 0, 0, 2}, {2, pmRandom, 0, 4, 3},    {2, pmRandom, 0, 5, 4},
      {3, pmNone, 0, 0, -1},  {3, 7, 0, 0, -1},          {-1, pmAll, +1, 0, -1},
      {2, pmAll, -1, 0, 1},   {4, pmAll, +1, 0, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseNextRow(Listing(), c.playing, c.mode, c.direction, c.tick), c.expected)
        << "playing " << c.playing << " mode " << c.mode << " direction " << c.direction;
}

TEST(PlayModes, RandomWithOneSongPlaysItAgain) {
  const std::vector<TFilesItem> rows = {{fkFolder, "..", ""}, {fkFile, "x.mdx", ""}};
  // The largest unsigned tick must still land on the only file row.
  EXPECT_EQ(ChooseNextRow(rows, 1, pmRandom, 0, 0xFFFFFFFFu), 1);
}

TEST(PlayModes, CaptionsAndLoopLimits) {
  EXPECT_EQ(PlayModeCaption(pmAllRepeat), "ALLRep");
  EXPECT_EQ(PlayModeCaption(9), "Error");
  EXPECT_EQ(ClampLoopMax(100), 99);
  EXPECT_EQ(ClampLoopMax(0), 1);
  EXPECT_EQ(LoopText(2), "AUTO 2 Loop.");
}

}  // namespace
}  // namespace hibiki
