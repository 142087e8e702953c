// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDataFolder.h"
#include "util/FileBuf.h"

namespace hibiki {
namespace {

// Checks the binary reader and writer against each other and against exact bytes. TWriteFileBuf
// collects items in memory and puts them on disk when it flushes or closes; TReadFileBuf takes a
// whole file, or assigned bytes, and hands the items back in the order they were written. The
// stream functions use the same layout for strings and integers.
TEST(FileBuf, WriteThenReadEveryItem) {
  testing::TempDataFolder home;
  const std::string path = home.File("catalog.dat");
  TWriteFileBuf w;
  ASSERT_TRUE(w.Init(path));
  EXPECT_TRUE(std::filesystem::exists(path));
  w.WriteByte(0xAB);
  w.WriteWord(0x1234);
  w.WriteInt(-2);
  w.WriteBool(true);
  w.WriteBool(false);
  w.WriteStr("");
  w.WriteStr("\x83\x5C title");
  w.WriteStr(std::string(255, 'z'));
  // A string is stored behind a one-byte length, so 255 is the longest. The refused one must leave
  // no bytes behind, or the reader would not end exactly at Size below.
  EXPECT_THROW(w.WriteStr(std::string(256, 'z')), std::length_error);
  ASSERT_TRUE(w.Close());

  const std::string bytes = home.Read("catalog.dat");
  // In order: byte AB, word 34 12 with the low byte first, -2 as FE FF FF FF, true as 00, false as
  // FF, the empty string's length 00, and 08 for the two bytes plus " title".
  EXPECT_EQ(bytes.substr(0, 11), std::string("\xAB\x34\x12\xFE\xFF\xFF\xFF\x00\xFF\x00\x08", 11));

  TReadFileBuf r;
  r.Init(path);
  EXPECT_EQ(r.Size(), 0);
  ASSERT_TRUE(r.Load());
  EXPECT_EQ(r.Size(), static_cast<int32_t>(bytes.size()));
  // Load keeps one zero byte after the contents, which Size does not count.
  EXPECT_EQ(r.Data().size(), bytes.size() + 1);
  EXPECT_EQ(r.Data().back(), 0);
  EXPECT_EQ(r.ReadByte(), 0xAB);
  EXPECT_EQ(r.ReadWord(), 0x1234);
  EXPECT_EQ(r.ReadInt(), -2);
  EXPECT_TRUE(r.ReadBool());
  EXPECT_FALSE(r.ReadBool());
  EXPECT_EQ(r.ReadStr(), "");
  EXPECT_EQ(r.ReadStr(), "\x83\x5C title");
  EXPECT_EQ(r.ReadStr(), std::string(255, 'z'));
  EXPECT_EQ(r.Position(), r.Size());
  EXPECT_THROW(r.ReadByte(), std::out_of_range);
}

TEST(FileBuf, ReadsPastTheEndRaise) {
  struct Case {
    std::string bytes;
    int item;  // 0 word, 1 int, 2 string
  } cases[] = {{"\x01", 0},
               {"\x01\x02\x03", 1},
               {"\x05"
                "abcd",
                2},
               {"", 2}};
  // Each input stops short of its item; the third announces five characters and has four.
  for (const Case& c : cases) {
    TReadFileBuf r;
    r.Assign(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
    switch (c.item) {
      case 0: EXPECT_THROW(r.ReadWord(), std::out_of_range); break;
      case 1: EXPECT_THROW(r.ReadInt(), std::out_of_range); break;
      default: EXPECT_THROW(r.ReadStr(), std::out_of_range); break;
    }
  }
  // Any byte but 0x00 reads as false.
  TReadFileBuf r;
  r.Assign({0x00, 0x01, 0xFF});
  EXPECT_TRUE(r.ReadBool());
  EXPECT_FALSE(r.ReadBool());
  EXPECT_FALSE(r.ReadBool());
}

TEST(FileBuf, MissingFileDoesNotLoad) {
  testing::TempDataFolder home;
  TReadFileBuf r;
  r.Init(home.File("none"));
  EXPECT_FALSE(r.Load());
  EXPECT_EQ(r.Size(), 0);
  TWriteFileBuf w;
  // Init does not create missing parent folders.
  EXPECT_FALSE(w.Init(home.File("no/folder/x")));
}

TEST(FileBuf, WriterFlushesBeforeAStringCouldFillTheBuffer) {
  testing::TempDataFolder home;
  const std::string path = home.File("big.dat");
  TWriteFileBuf w;
  ASSERT_TRUE(w.Init(path));
  // 262080 integers of four bytes make 1048320 bytes, all still in memory.
  for (int i = 0; i < 1048320 / 4; ++i) w.WriteInt(i);
  EXPECT_EQ(w.Count(), 1048320);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  w.WriteStr("");  // 1048320 + 256 reaches the capacity: flush first
  EXPECT_EQ(std::filesystem::file_size(path), 1048320u);
  // Only the length byte of the empty string is waiting after the flush.
  EXPECT_EQ(w.Count(), 1);
  ASSERT_TRUE(w.Close());
  EXPECT_EQ(std::filesystem::file_size(path), 1048321u);
}

TEST(FileBuf, DroppedWriterWritesNothingMore) {
  testing::TempDataFolder home;
  const std::string path = home.File("x.dat");
  {
    // Leaving the scope without Close discards the four buffered bytes; the empty file remains
    // from Init.
    TWriteFileBuf w;
    ASSERT_TRUE(w.Init(path));
    w.WriteInt(1);
  }
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(FileBuf, StreamFunctions) {
  std::stringstream s;
  WriteStreamStr(s, "");
  WriteStreamStr(s, "abc");
  WriteStreamInt(s, 0x01020304);
  EXPECT_THROW(WriteStreamStr(s, std::string(300, 'x')), std::length_error);
  // Nine bytes: 1 for the empty string, 4 for "abc" and 4 for the integer. The refused string
  // added none.
  EXPECT_EQ(s.str(), std::string("\x00\x03"
                                 "abc\x04\x03\x02\x01",
                                 9));
  EXPECT_EQ(ReadStreamStr(s), "");
  EXPECT_EQ(ReadStreamStr(s), "abc");
  EXPECT_EQ(ReadStreamInt(s), 0x01020304);
  EXPECT_THROW(ReadStreamByte(s), std::ios_base::failure);
  std::stringstream cut(
      std::string("\x05"
                  "ab",
                  3));
  EXPECT_THROW(ReadStreamStr(cut), std::ios_base::failure);
  std::stringstream cutInt(std::string("\x01\x02", 2));
  EXPECT_THROW(ReadStreamInt(cutInt), std::ios_base::failure);
}

}  // namespace
}  // namespace hibiki
