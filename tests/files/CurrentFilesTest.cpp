// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the file list: row texts measured in code-page-932 bytes, the
// playing row, finding rows and paging.

#include <gtest/gtest.h>

#include "files/CurrentFiles.h"
#include "util/Cp932Text.h"

namespace hibiki {
namespace {

TEST(RowText, FileNamesAreCutAndPaddedInCodePage932Bytes) {
  struct Case {
    std::string name, title, text;
  } cases[] = {
      // 30 bytes: the first 21 and "...", then one blank.
      {"abcdefghijklmnopqrstuvwxyz.mdx", "Song", "abcdefghijklmnopqrstu... Song"},
      // 10 bytes: padded to 14, then one blank.
      {"song01.mdx", "T", "song01.mdx     T"},
      {"abcdefghijklmnopqrst.mdx", "T", "abcdefghijklmnopqrst.mdx T"},   // 24: kept
      {"abcdefghijklmnopqrstu.mdx", "T", "abcdefghijklmnopqrstu... T"},  // 25: cut
      // Two-byte characters count two and are never split: 28 bytes cut to 20.
      {"ああああああああああああ.mdx", "T", "ああああああああああ... T"},
      // Half-width katakana count one: 9 bytes padded by 5.
      {"ｱｲｳｴｵ.mdx", "T", "ｱｲｳｴｵ.mdx      T"},
      {"a.mdx", "  spaced  ", "a.mdx          spaced"},
      {"no-title.mdx", "", "no-title.mdx"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileRowText(c.name, c.title), c.text) << c.name;
  EXPECT_EQ(FolderRowText("sub", "/music/"), " < Directory > sub");
  EXPECT_EQ(FolderRowText("..", "/music/"), " < Directory > .. /music/");
  EXPECT_EQ(DriveRowText("/", "Fixed-HDD x"), " - / Drive - Fixed-HDD x");
}

TEST(CurrentFiles, RowTextsConvertCodePage932NamesAndTitles) {
  TPlainFileGrid grid;
  TCurrentFiles files(grid);
  files.Assign({{fkFile, "\x83\x65.mdx", "\x83\x65\x83\x58\x83\x67"},
                {fkFolder, "..", ""},
                {fkDrive, "#:\\", "Soundlake ________ no analyze"}});
  files.SetNamesCp932(true);
  EXPECT_EQ(files.RowText(0, "#:\\a\\"), "テ.mdx         テスト");
  EXPECT_EQ(files.RowText(1, "#:\\\x83\x65\\"), " < Directory > .. #:\\テ\\");
  EXPECT_EQ(files.RowText(2, ""), " - #:\\ Drive - Soundlake ________ no analyze");
  EXPECT_EQ(files.RowText(3, ""), "");
}

// Names on disk show as they are in UTF-8; a name still in the code page 932
// bytes of an old Japanese set shows decoded; other bytes stay for the screen's
// replacement mark.
TEST(CurrentFiles, NamesOnDiskShowInUtf8OrDecodedFromCodePage932) {
  TPlainFileGrid grid;
  TCurrentFiles files(grid);
  files.Assign({{fkFile, "Ch\xC3\xA2teau.spc", ""},
                {fkFile, "\x83\x68\x83\x89.MDX", ""},
                {fkFolder, "\x95\x5C", ""},
                {fkFile, "caf\xE9.spc", ""}});
  EXPECT_EQ(files.RowText(0, "/m/"), "Ch\xC3\xA2teau.spc");
  EXPECT_EQ(files.RowText(1, "/m/"), "ドラ.MDX");
  EXPECT_EQ(files.RowText(2, "/m/\x83\x68/"), " < Directory > 表");
  EXPECT_EQ(files.RowText(3, "/m/"), "caf\xE9.spc");
  EXPECT_EQ(hibiki::ShownFileName("/m/\x83\x68/"), "/m/ド/");
}

TEST(CurrentFiles, RowCountResetsRowsAndThePlayingRow) {
  TPlainFileGrid grid;
  TCurrentFiles files(grid);
  files.SetRowCount(-3);
  EXPECT_EQ(files.RowCount(), 0);
  EXPECT_EQ(files.CursorRow(), 0);
  files.SetRowCount(3);
  files.SetRow(1, {fkFile, "a.mdx", "A"});
  files.SetRow(3, {fkFile, "x.mdx", "X"});  // outside: ignored
  EXPECT_EQ(files.GetKind(1), fkFile);
  EXPECT_EQ(files.GetRow(3), TFilesItem{});
  EXPECT_EQ(files.GetName(-1), "");
  files.SetPlayingRow(1);
  grid.invalidated.clear();
  files.SetPlayingRow(7);  // outside: kept, the old row is redrawn all the same
  EXPECT_EQ(files.PlayingRow(), 1);
  EXPECT_EQ(grid.invalidated, std::vector<int32_t>{1});
  files.SetRowCount(2);
  EXPECT_EQ(files.PlayingRow(), -1);
  EXPECT_EQ(files.GetKind(1), fkNone);
}

TEST(CurrentFiles, FindByNameIgnoresLetterCase) {
  TPlainFileGrid grid;
  TCurrentFiles files(grid);
  files.Assign({{fkFolder, "..", ""}, {fkFile, "Song.MDX", ""}, {fkFile, "song.mdx", ""}});
  EXPECT_EQ(files.FindByName("SONG.mdx", false, true), 1);
  EXPECT_EQ(files.PlayingRow(), 1);
  EXPECT_EQ(files.CursorRow(), 0);
  EXPECT_EQ(files.FindByName("song.mdx", true, false), 1);
  EXPECT_EQ(files.CursorRow(), 1);
  EXPECT_EQ(files.FindByName("missing", true, true), -1);
  EXPECT_EQ(files.CursorRow(), 1);
}

TEST(CurrentFiles, PagingMovesByQuarterAndHalfPagesAndStaysInTheList) {
  TPlainFileGrid grid(20);
  TCurrentFiles files(grid);
  files.SetRowCount(100);
  files.MoveCursorPage(1, 0);
  EXPECT_EQ(files.CursorRow(), 5);
  files.MoveCursorPage(1, 1 | 2);  // doubled twice
  EXPECT_EQ(files.CursorRow(), 25);
  EXPECT_EQ(grid.TopRow(), 6);  // scrolled so the cursor is the last visible row
  files.MoveCursorPage(-1, 1 | 2 | 4);
  EXPECT_EQ(files.CursorRow(), 0);
  EXPECT_EQ(grid.TopRow(), 0);
  files.ScrollPage(1, 0);
  EXPECT_EQ(grid.TopRow(), 10);
  files.ScrollPage(1, 4);
  EXPECT_EQ(grid.TopRow(), 30);
  files.ScrollPage(10, 7);
  EXPECT_EQ(grid.TopRow(), 80);  // the last page stays full
  EXPECT_EQ(files.RowAt(5, 16 * 2 + 3), 82);
  EXPECT_EQ(files.RowAt(5, 16 * 30), -1);
  EXPECT_EQ(files.RowAt(-1, 0), -1);
  files.SelectRow(500);
  EXPECT_EQ(files.CursorRow(), 99);

  TPlainFileGrid small(3);
  TCurrentFiles few(small);
  few.SetRowCount(10);
  few.MoveCursorPage(1, 0);
  EXPECT_EQ(few.CursorRow(), 1);
}

// The grid shows another number of rows (the list moved into the taller
// floating window, a new list font): no empty rows below the last while rows
// lie above; a grid passing through a smaller size keeps its place.
TEST(CurrentFiles, AResizedGridShowsNoEmptyRowsBelowTheLast) {
  struct Case {
    int32_t before, after, cursor, top;
  } cases[] = {
      {4, 20, 29, 10},  // End in a short list, then a tall one: the last page full
      {4, 40, 29, 0},   // taller than the list: from the first row
      {20, 1, 15, 0},   // shrunk while moving: the top stays
      {4, 20, 6, 3},    // scrolled a little, room enough: the top stays
  };
  for (const Case& c : cases) {
    TPlainFileGrid grid(c.before);
    TCurrentFiles files(grid);
    files.SetRowCount(30);
    files.SelectRow(c.cursor);
    grid.SetVisibleRowCount(c.after);
    files.GridResized();
    EXPECT_EQ(grid.TopRow(), c.top) << c.before << " -> " << c.after;
    EXPECT_EQ(files.CursorRow(), c.cursor);
  }
}

}  // namespace
}  // namespace hibiki
