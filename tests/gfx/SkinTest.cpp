// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "gfx/Skin.h"
#include "util/QDArc.h"

namespace hibiki {
namespace {

using testing::TempFolder;
using testing::WriteText;

// Checks how a skin file is read and how its pictures are found. LoadSkin takes the colours,
// alphas and texts and settles the paths that the picture calls use later. Keys that are absent
// are treated by kind: colours and identification texts keep what the object holds, while alphas
// drop to 0. LoadSkinPicture then looks in the skin's folder before its archive and cuts or
// extends the picture to the size asked for. A picture that cannot be had raises EQDAError with
// its name.
TEST(SkinFile, MissingFileKeepsColoursAndZeroesAlphas) {
  TempFolder dir;
  TCSkin skin;
  EXPECT_EQ(skin.TitleBar.BGAlpha, 64);
  EXPECT_EQ(skin.General.ScrollBarGripAlpha, 255);
  skin.LoadSkin(dir / "none.ski");
  EXPECT_EQ(skin.Grid.BG, 0x261E15u);
  EXPECT_EQ(skin.VisKey.C1to8, 0x60F060u);
  EXPECT_EQ(skin.ID.Format, "RuvuraVide");
  // Before loading this was 64. A missing file does not restore the built-in alphas, it clears
  // them.
  EXPECT_EQ(skin.TitleBar.BGAlpha, 0);
  EXPECT_EQ(skin.General.ScrollBarGripAlpha, 0);
}

// A folder where the skin file should be reads as a missing file (it aborted start-up).
TEST(SkinFile, AFolderInPlaceOfTheFileReadsAsMissing) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "Hibiki.ski");
  TCSkin skin;
  skin.LoadSkin(dir / "Hibiki.ski");
  EXPECT_EQ(skin.Grid.BG, 0x261E15u);
  EXPECT_EQ(skin.TitleBar.BGAlpha, 0);
}

TEST(SkinFile, GridBackgroundInDecimalHexadecimalAndAnyCase) {
  // The same value three ways: decimal, hexadecimal after a dollar sign with CR LF line ends, and
  // with section, key and digits in lower case.
  const char* files[] = {"[Grid]\nBG=255\n", "[Grid]\r\nBG=$0000FF\r\n", "[grid]\nbg=$0000ff\n"};
  for (const char* text : files) {
    TempFolder dir;
    WriteText(dir / "s.ski", text);
    TCSkin skin;
    skin.LoadSkin(dir / "s.ski");
    EXPECT_EQ(skin.Grid.BG, 0x0000FFu) << text;  // red: red is the low byte
    EXPECT_EQ(RedOf(skin.Grid.BG), 255) << text;
    // Line is not in the file, so its built-in colour stays, while the absent alphas below become
    // 0.
    EXPECT_EQ(skin.Grid.Line, 0xD08080u) << text;
    EXPECT_EQ(skin.Func.TextAlpha, 0) << text;
    EXPECT_EQ(skin.VisKey.BGAlpha, 0) << text;
  }
}

TEST(SkinFile, ValuesOutsideTheirRanges) {
  TempFolder dir;
  // Colours and alphas part ways here. A colour outside 0 to $FFFFFF is dropped, but an alpha is
  // pulled to the nearer end, so 300 gives 255 and -4 gives 0. Alphas may be hexadecimal too: $10
  // is 16.
  WriteText(dir / "s.ski",
            "[Title]\nBG=-1\nText=$1000000\n[TitleBar]\nBGAlpha=300\nNegaAlpha=-4\n"
            "[VisKey]\n1to8=$123456\nNoteAlpha=$10\n");
  TCSkin skin;
  skin.LoadSkin(dir / "s.ski");
  EXPECT_EQ(skin.Title.BG, 0x000000u);    // built-in colour kept
  EXPECT_EQ(skin.Title.Text, 0xFFF0F0u);  // built-in colour kept
  EXPECT_EQ(skin.TitleBar.BGAlpha, 255);
  EXPECT_EQ(skin.TitleBar.NegaAlpha, 0);
  EXPECT_EQ(skin.VisKey.C1to8, 0x123456u);
  EXPECT_EQ(skin.VisKey.NoteAlpha, 16);
}

TEST(SkinFile, IdentificationTextsSurviveAReloadWithoutThem) {
  TempFolder dir;
  WriteText(dir / "a.ski", "[ID]\nSkinName=Night\nCreator=Someone\n");
  WriteText(dir / "b.ski", "[ID]\nCreator=Other\n");
  TCSkin skin;
  skin.LoadSkin(dir / "a.ski");
  skin.LoadSkin(dir / "b.ski");
  // The second file has no SkinName, so the name from the first stays. Version is in neither file
  // and keeps its built-in text.
  EXPECT_EQ(skin.ID.SkinName, "Night");
  EXPECT_EQ(skin.ID.Creator, "Other");
  EXPECT_EQ(skin.ID.Version, "1.0");
}

TEST(SkinFile, DerivedPaths) {
  const TSkinPaths p = DeriveSkinPaths("/skins/Night.ski");
  EXPECT_EQ(p.SkinFile, "/skins/Night.ski");
  EXPECT_EQ(p.ArchiveFile, "/skins/Night.skq");
  // The folder ends in a slash, so a picture name can be appended as it is.
  EXPECT_EQ(p.PictureFolder, "/skins/Night/");
}

// A small skin with an archive of its own: one picture larger than the screen, one small and one
// damaged. The skin is loaded once in SetUp, and tests may replace or remove the archive
// afterwards, because it is read when a picture is asked for.
class SkinPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteText(dir / "Night.ski", "[General]\nBright=$FFFFFF\n");
    testing::WriteArchive(dir / "Night.skq",
                          {{"BG.bmp", Bmp(TPicture(700, 500, RGBColour(0, 0, 200)))},
                           {"Bar.bmp", Bmp(TPicture(10, 4, RGBColour(9, 9, 9)))},
                           {"Broken.bmp", {'B', 'M', 1, 2, 3}}});
    skin.LoadSkin(dir / "Night.ski");
  }
  // Goes through one scratch file that each call overwrites. The bytes are read back before the
  // next picture is written.
  std::vector<uint8_t> Bmp(const TPicture& p) { return testing::BmpBytes(p, dir / "scratch.bmp"); }

  TempFolder dir;
  TCSkin skin;
};

TEST_F(SkinPictures, BackgroundIsCutToItsTopLeft) {
  TPicture big(700, 500, RGBColour(0, 0, 200));
  // The first mark is the last pixel kept and the second the first one cut off. Scaling instead of
  // cutting would move the first away from the corner.
  big.SetColour(639, 479, RGBColour(1, 2, 3));
  big.SetColour(640, 0, RGBColour(255, 255, 255));
  testing::WriteArchive(dir / "Night.skq", {{"BG.bmp", Bmp(big)}});
  const TPicture bg = skin.LoadSkinPicture("BG.bmp", 640, 480);
  EXPECT_EQ(bg.Width(), 640);
  EXPECT_EQ(bg.Height(), 480);
  EXPECT_EQ(bg.ColourAt(639, 479), RGBColour(1, 2, 3));
  EXPECT_EQ(bg.ColourAt(639, 0), RGBColour(0, 0, 200));
}

TEST_F(SkinPictures, SizeRules) {
  struct Case {
    int w, h, wantW, wantH;
  };
  // -1 keeps the picture's own measure, for each side separately, and 0 becomes 1. Larger sizes
  // extend the picture instead of stretching it.
  for (const Case c :
       {Case{-1, -1, 10, 4}, Case{0, 0, 1, 1}, Case{12, 6, 12, 6}, Case{-1, 2, 10, 2}}) {
    const TPicture p = skin.LoadSkinPicture("Bar.bmp", c.w, c.h);
    EXPECT_EQ(p.Width(), c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(p.Height(), c.wantH) << c.w << "x" << c.h;
  }
  const TPicture extended = skin.LoadSkinPicture("Bar.bmp", 12, 6);
  EXPECT_EQ(extended.ColourAt(9, 3), RGBColour(9, 9, 9));
  // The added columns and rows are black.
  EXPECT_EQ(extended.ColourAt(11, 3), 0u);
  EXPECT_EQ(extended.ColourAt(0, 5), 0u);
}

TEST_F(SkinPictures, FolderPictureWinsOverTheArchive) {
  std::filesystem::create_directory(dir / "Night");
  // Written after LoadSkin and still found, so the folder is looked at on each call.
  art::WriteBmp(dir / "Night/BG.bmp", TPicture(4, 4, RGBColour(0, 200, 0)));
  EXPECT_EQ(skin.LoadSkinPicture("BG.bmp", -1, -1).ColourAt(0, 0), RGBColour(0, 200, 0));
  // A file whose name differs only in letter case is found too.
  std::filesystem::rename(dir / "Night/BG.bmp", dir / "Night/bg.BMP");
  EXPECT_EQ(skin.LoadSkinPicture("BG.bmp", -1, -1).ColourAt(0, 0), RGBColour(0, 200, 0));
}

TEST_F(SkinPictures, GreyPicturesKeepTheirValues) {
  TGreyPicture mask(3, 2);
  mask.Row(0)[1] = 77;
  // The second row has its mark in the last column, which would come out elsewhere if the padding
  // of the bitmap's rows were misread.
  mask.Row(1)[2] = 255;
  std::filesystem::create_directory(dir / "Night");
  art::WriteGreyBmp(dir / "Night/Grip.bmp", mask);
  const TGreyPicture g = skin.LoadSkinGreyPicture("Grip.bmp", 16, 16);
  EXPECT_EQ(g.At(1, 0), 77);
  EXPECT_EQ(g.At(2, 1), 255);
  EXPECT_EQ(g.At(0, 0), 0);
  EXPECT_EQ(g.At(15, 15), 0);
}

TEST_F(SkinPictures, MissingOrDamagedPicturesRaiseTheArchiveError) {
  // One name is absent from the archive, the other is there with only five bytes. Callers get the
  // same error type for both.
  const char* names[] = {"Nothing.bmp", "Broken.bmp"};
  for (const char* name : names) {
    try {
      skin.LoadSkinPicture(name, -1, -1);
      ADD_FAILURE() << name;
    } catch (const EQDAError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove(dir / "Night.skq");
  try {
    skin.LoadSkinPicture("BG.bmp", -1, -1);
    ADD_FAILURE() << "no archive";
  } catch (const EQDAError& e) {
    EXPECT_NE(std::string(e.what()).find("BG.bmp"), std::string::npos) << e.what();
  }
  // A skin that was never loaded must fail with the same error as a missing archive.
  TCSkin unloaded;
  EXPECT_THROW(unloaded.LoadSkinPicture("BG.bmp", -1, -1), EQDAError);
}

}  // namespace
}  // namespace hibiki
