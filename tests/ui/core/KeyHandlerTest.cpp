// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ui/core/CommandTable.h"
#include "ui/core/KeyHandler.h"

namespace hibiki {
namespace {

TEST(FirstLetterSearch, StartsAfterTheCursorAndWraps) {
  const std::vector<TFilesItem> rows = {{fkFolder, "alpha", ""},
                                        {fkFile, "Abc.mdx", ""},
                                        {fkFile, "b.mdx", ""},
                                        {fkFile, "apple.mdx", ""},
                                        {fkFile, "9th.mdx", ""}};
  EXPECT_EQ(FindFirstLetter(rows, 1, 'A'), 3);
  EXPECT_EQ(FindFirstLetter(rows, 3, 'A'), 1);  // wraps; the folder never matches
  EXPECT_EQ(FindFirstLetter(rows, 4, 'A'), 1);  // cursor on the last row: from row 0
  EXPECT_EQ(FindFirstLetter(rows, 0, '9'), 4);
  EXPECT_EQ(FindFirstLetter(rows, 2, 'B'), 2);  // the starting row itself last
  EXPECT_EQ(FindFirstLetter(rows, 0, 'Z'), -1);
}

TEST(ListKeys, MoveTheCursorAsInAnyList) {
  struct Case {
    uint16_t key;
    int32_t cursor, target;
  } cases[] = {
      {vk::Down, 0, 1}, {vk::Down, 9, 9}, {vk::Up, 5, 4},    {vk::Up, 0, 0},
      {vk::Next, 0, 3}, {vk::Next, 8, 9}, {vk::Prior, 9, 6}, {vk::Prior, 2, 0},
      {vk::Home, 7, 0}, {vk::End, 2, 9},  {'A', 2, -1},      {vk::Return, 2, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListKeyTarget(c.key, c.cursor, 10, 4), c.target) << c.key << " from " << c.cursor;
  EXPECT_EQ(ListKeyTarget(vk::Down, 0, 0, 4), -1);  // an empty list
  EXPECT_EQ(ListKeyTarget(vk::Next, 0, 10, 1), 1);  // a one-row page still moves
}

}  // namespace
}  // namespace hibiki
