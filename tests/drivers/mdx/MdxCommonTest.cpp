// SPDX-License-Identifier: GPL-3.0-or-later
// Titles and PDX names of real X68000 songs (skipped when the test songs are absent).
#include <gtest/gtest.h>

#include <filesystem>

#include "LzxPacker.h"
#include "TempDataFolder.h"
#include "drivers/DriverContext.h"
#include "drivers/gFileInfo.h"
#include "drivers/mdx/MdxCommon.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

std::vector<uint8_t> ToBytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string ToString(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

// Checks what is read from the header of an MDX file: the title, taken as the first line,
// normalized and then converted from CP932 to UTF-8, and the name of the PDX bank. One test uses
// real songs, the other small headers made for the edge cases.
const std::string kSongs = std::string(HIBIKI_TESTSONGS_DIR) + "/mdx/";

TEST(MdxCommon, DisplayFormAndPdxName) {
  if (!std::filesystem::is_directory(kSongs)) GTEST_SKIP() << "no test songs at " << kSongs;
  struct Case {
    const char* file;
    const char* title;  // UTF-8 display form
    const char* pdx;
  } cases[] = {
      {"SONIC102.MDX", "SONIC THE HEDGEHOG [MD] (C)SEGA 1991 [ GREEN HILL ZONE ] cv. PI．",
       "SONIC1.pdx"},
      {"BOM_01.MDX", "BOMBER MAN [ Music No.01 ] (C)System Soft >MDX By ", "bos.pdx"},
      {"DRA02.MDX", "(C)KONAMI [ Wiched Child ] cv. DIS", "dra00"},
      {"KMSM037.mdx", "Set Your Plug [ self-ruin ] Written By T.Kotobuki (C)Kamishimo Records",
       "KMSM037.pdx"},
  };
  for (const Case& c : cases) {
    const std::string path = kSongs + c.file;
    const std::string title = Cp932ToUtf8(NormalizeTitle(ReadFirstLine(path)));
    EXPECT_NE(title.find(c.title), std::string::npos) << c.file << ": " << title;
    EXPECT_EQ(title.find("\xEF\xBF\xBD"), std::string::npos) << c.file << ": " << title;
    EXPECT_EQ(title.find("  "), std::string::npos) << c.file << ": " << title;
    EXPECT_EQ(MdxPdxName(path), c.pdx) << c.file;
  }
}

TEST(MdxCommon, PdxNameFromMdxHeader) {
  testing::TempDataFolder home;
  struct Case {
    std::string bytes, name;
  } cases[] = {
      {std::string("Title\r\n\x1a"
                   "bank.pdx\0body",
                   19),
       "bank.pdx"},
      {std::string("T\r\n\x1a\\bank\0b", 11), "bank"},
      {std::string("T\r\n\x1a\0b", 6), "bos.pdx"},
      {std::string("T\r\n\x1a"
                   "bank\0",
                   9),
       ""},  // the 0x00 is the file's last byte
      {std::string("T\r\n\x1a"
                   "bank",
                   8),
       ""},
      {"no header at all", ""},
      {"T\r\n\x1a" + std::string(127, 'n') + std::string("\0b", 2), ""},
      {"T\r\n\x1a" + std::string(126, 'n') + std::string("\0b", 2), std::string(126, 'n')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MdxPdxName(home.Write("s.mdx", c.bytes)), c.name) << c.bytes;
}

// A song packed whole with LZX gives the title and bank name of its unpacked
// form; a file without any line break is read only as far as a header can reach.
TEST(MdxCommon, HeaderOfPackedAndOversizedFiles) {
  testing::TempDataFolder home;
  const std::string song(
      "Packed song\r\n\x1a"
      "drums.pdx\0body bytes",
      32);
  const std::string packed = home.Write("packed.mdx", ToString(lzx::testing::Pack(ToBytes(song))));
  EXPECT_EQ(MdxPdxName(packed), "drums.pdx");
  EXPECT_EQ(MdxTitleLine(packed), "Packed song");
  EXPECT_EQ(MdxTitleLine(home.Write("plain.mdx", song)), "Packed song");

  const std::string endless = home.Write("endless.mdx", std::string(4 << 20, 'x'));
  EXPECT_LE(MdxTitleLine(endless).size(), 65536u);
  EXPECT_LE(ReadFirstLine(endless).size(), 65536u);
  EXPECT_EQ(MdxPdxName(endless), "");
}

// A PDX named with an X68000 sub-folder is found below the song's folder and
// below the PDX folder; names that climb out or are absolute never leave them.
TEST(MdxCommon, PdxLookupStaysInsideTheSongAndPdxFolders) {
  testing::TempDataFolder home;
  namespace fs = std::filesystem;
  ResetSettingsToDefaults();
  fs::create_directories(home.File("songs/PDX"));
  fs::create_directories(home.File("banks/SUB"));
  fs::create_directories(home.File("elsewhere"));
  home.Write("songs/PDX/DRUMS.PDX", "bank");
  home.Write("banks/SUB/BASS.PDX", "bank");
  home.Write("elsewhere/x.pdx", "bank");
  const auto song = [&](const std::string& name) {
    return home.Write("songs/s.mdx", "T\r\n\x1a" + name + std::string("\0body", 5));
  };
  TPlayStatus status;
  TDriverContext context(status);
  KaguraINI.PDXFilePath = home.File("banks");
  struct Case {
    std::string name, found;
  } cases[] = {
      {"PDX\\DRUMS.PDX", home.File("songs/PDX/DRUMS.PDX")},
      {"\\PDX\\drums.pdx", home.File("songs/PDX/DRUMS.PDX")},
      {"SUB\\BASS.PDX", home.File("banks/SUB/BASS.PDX")},
      {"../elsewhere/x", ""},
      {"../../../../../../../../.." + home.File("elsewhere/x"), ""},
      {home.File("elsewhere/x.pdx"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FindMdxPdxFile(context, song(c.name)), c.found) << c.name;
  ResetSettingsToDefaults();
}

}  // namespace
}  // namespace hibiki
