// Titles and PDX names of real X68000 songs (skipped when the test songs are absent).
#include <gtest/gtest.h>

#include <filesystem>

#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "TempDataFolder.h"
#include "drivers/mdx/MdxCommon.h"

namespace hibiki {
namespace {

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
      {"SONIC102.MDX", "SONIC THE HEDGEHOG [MD] (C)SEGA 1991 [ GREEN HILL ZONE ] cv. PI．", "SONIC1.pdx"},
      {"BOM_01.MDX", "BOMBER MAN [ Music No.01 ] (C)System Soft >MDX By ", "bos.pdx"},
      {"DRA02.MDX", "(C)KONAMI [ Wiched Child ] cv. DIS", "dra00"},
      {"KMSM037.mdx", "Set Your Plug [ self-ruin ] Written By T.Kotobuki (C)Kamishimo Records", "KMSM037.pdx"},
  };
  for (const Case& c : cases) {
    const std::string path = kSongs + c.file;
    const std::string title = Cp932ToUtf8(NormalizeTitle(ReadFirstLine(path)));
    EXPECT_NE(title.find(c.title), std::string::npos) << c.file << ": " << title;
    // These three bytes are U+FFFD, the mark left where text could not be decoded.
    EXPECT_EQ(title.find("\xEF\xBF\xBD"), std::string::npos) << c.file << ": " << title;
    EXPECT_EQ(title.find("  "), std::string::npos) << c.file << ": " << title;
    EXPECT_EQ(MdxPdxName(path), c.pdx) << c.file;
  }
}

TEST(MdxCommon, PdxNameFromMdxHeader) {
  testing::TempDataFolder home;
  struct Case {
    // The explicit lengths keep the zero bytes, at which a plain literal would end. Literals are
    // split after \x1a where the next letters would be read as more hex digits.
    std::string bytes, name;
  } cases[] = {
      {std::string("Title\r\n\x1a" "bank.pdx\0body", 19), "bank.pdx"},
      {std::string("T\r\n\x1a\\bank\0b", 11), "bank"},
      {std::string("T\r\n\x1a\0b", 6), "bos.pdx"},
      {std::string("T\r\n\x1a" "bank\0", 9), ""},   // the 0x00 is the file's last byte
      {std::string("T\r\n\x1a" "bank", 8), ""},
      {"no header at all", ""},
      {"T\r\n\x1a" + std::string(127, 'n') + std::string("\0b", 2), ""},
      {"T\r\n\x1a" + std::string(126, 'n') + std::string("\0b", 2), std::string(126, 'n')},
  };
  // An empty name gives bos.pdx and a leading backslash is dropped. A name of 126 bytes is
  // returned, one of 127 gives nothing, as does a name whose zero byte is missing or ends the
  // file.
  for (const Case& c : cases) EXPECT_EQ(MdxPdxName(home.Write("s.mdx", c.bytes)), c.name) << c.bytes;
}

}  // namespace
}  // namespace hibiki
