// SPDX-License-Identifier: GPL-3.0-or-later
// The composed pictures of the default skin and of a test skin with other colours
// and alphas, compared with golden pictures. A failing comparison writes the
// picture it got beside the expected one (NAME.actual.png); HIBIKI_UPDATE_GOLDEN=1
// writes the expected pictures anew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SkinFixture.h"
#include "gfx/PictureFile.h"
#include "gfx/SkinPreview.h"

namespace hibiki {
namespace {

void ExpectGolden(const TPicture& got, const std::string& name) {
  const std::string expected = std::string(HIBIKI_GOLDEN_DIR) + "/" + name + ".png";
  const std::string actual = std::string(HIBIKI_GOLDEN_DIR) + "/" + name + ".actual.png";
  const char* update = std::getenv("HIBIKI_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(WritePng(expected, got));
    return;
  }
  TPicture want;
  const bool read = ReadPng(expected, want);
  if (!read || !(want == got)) {
    WritePng(actual, got);
    FAIL() << name << " differs from " << expected << "; the picture drawn is in " << actual;
  }
  std::error_code ec;
  std::filesystem::remove(actual, ec);
}

TPicture Preview(const std::string& skinFile) {
  TImages images;
  images.LoadProgramPictures(testing::ProgramArchive());
  TCSkin skin;
  skin.LoadSkin(skinFile);
  return RenderSkinPreview(skin, images);
}

TEST(SkinPreview, DefaultSkin) {
  const TPicture p = Preview(testing::DefaultSkinFile());
  ASSERT_EQ(p.Width(), kSkinPreviewWidth);
  ASSERT_EQ(p.Height(), kSkinPreviewHeight);
  ExpectGolden(p, "default-skin");
}

// Other colours and alphas over the default skin's pictures.
TEST(SkinPreview, TestSkin) {
  testing::TempFolder dir;
  std::filesystem::copy_file(std::string(HIBIKI_BIN_DIR) + "/Hibiki.skq", dir / "Amber.skq");
  std::filesystem::copy_file(std::string(HIBIKI_GOLDEN_DIR) + "/amber.ski", dir / "Amber.ski");
  ExpectGolden(Preview(dir / "Amber.ski"), "amber-skin");
}

TEST(SkinChooser, ReadsTextsAndPreviewPicture) {
  TSkinPreviewInfo info;
  std::string error;
  ASSERT_TRUE(ReadSkinPreview(testing::DefaultSkinFile(), info, error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(info.ID.Format, "RuvuraVide");
  EXPECT_EQ(info.ID.SkinName, "Hibiki");
  EXPECT_EQ(info.Preview.Width(), 256);
  EXPECT_EQ(info.Preview.Height(), 128);

  testing::TempFolder dir;
  testing::WriteText(dir / "Bare.ski", "[ID]\nSkinName=Bare\n");
  ASSERT_TRUE(ReadSkinPreview(dir / "Bare.ski", info, error));
  EXPECT_EQ(info.ID.SkinName, "Bare");
  EXPECT_NE(error.find("Preview.bmp"), std::string::npos) << error;
  EXPECT_EQ(info.Preview, TPicture(256, 128));
  EXPECT_FALSE(ReadSkinPreview(dir / "none.ski", info, error));
}

}  // namespace
}  // namespace hibiki
