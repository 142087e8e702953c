#include <gtest/gtest.h>

#include "ui/core/KeyHandler.h"

namespace hibiki {
namespace {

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
