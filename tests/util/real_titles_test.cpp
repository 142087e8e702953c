// Titles and PDX names of real X68000 songs (skipped when the test songs are absent).
#include <gtest/gtest.h>

#include <filesystem>

#include "util/Tools.h"

namespace hibiki {
namespace {

const std::string kSongs = std::string(HIBIKI_TESTSONGS_DIR) + "/mdx/";

TEST(RealMdxTitles, DisplayFormAndPdxName) {
  // The skip comes before any read, so a machine without the songs reports a skipped test, not a
  // failed one.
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
    // The expected text may stand anywhere in the title, so text around it is allowed.
    EXPECT_NE(title.find(c.title), std::string::npos) << c.file << ": " << title;
    // These three bytes are U+FFFD in UTF-8, the replacement character: finding it would mean that
    // part of the title was not converted.
    EXPECT_EQ(title.find("\xEF\xBF\xBD"), std::string::npos) << c.file << ": " << title;
    EXPECT_EQ(title.find("  "), std::string::npos) << c.file << ": " << title;
    // "dra00" is expected without an extension, so none is added.
    EXPECT_EQ(MdxPdxName(path), c.pdx) << c.file;
  }
}

}  // namespace
}  // namespace hibiki
