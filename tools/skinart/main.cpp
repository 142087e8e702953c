// SPDX-License-Identifier: GPL-3.0-or-later
// hibiki-skinart: draws the program's own pictures at build time.
//
//   hibiki-skinart program OUTDIR ANK.bdf SMALL.bdf
//       the program archive's fonts, colour maps and cursor
//   hibiki-skinart skin OUTDIR SKIN.ski ANK.bdf SMALL.bdf
//       every picture of the default skin, and Preview.bmp: the skin's own
//       preview (composed with the values of SKIN.ski) scaled down

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "ArtFiles.h"
#include "SkinArt.h"
#include "gfx/Images.h"
#include "gfx/SkinPreview.h"

namespace {

using namespace hibiki;

constexpr int kPreviewWidth = 256, kPreviewHeight = 128;

void WritePreview(const std::string& folder, const std::string& ski, TGreyPicture ank,
                  TGreyPicture small) {
  // The skin file beside the picture folder, so the pictures just drawn are found.
  const std::string sibling = folder + ".ski";
  std::filesystem::copy_file(ski, sibling, std::filesystem::copy_options::overwrite_existing);
  TCSkin skin;
  skin.LoadSkin(sibling);
  TImages images;
  images.SetFonts(std::move(ank), std::move(small));
  const TPicture full = RenderSkinPreview(skin, images);
  TPicture top(full.Width(), full.Width() * kPreviewHeight / kPreviewWidth);
  top.CopyFrom(full, top.Bounds(), 0, 0);
  art::WriteBmp(folder + "/Preview.bmp", ScaleDown(top, kPreviewWidth, kPreviewHeight));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "program" && argc == 5) {
      std::filesystem::create_directories(argv[2]);
      art::WriteProgramPictures(argv[2], art::GlyphSheetFromBdf(argv[3], 8, 16, 32, 127),
                                art::GlyphSheetFromBdf(argv[4], 5, 8, 32, 127));
      return 0;
    }
    if (what == "skin" && argc == 6) {
      std::filesystem::create_directories(argv[2]);
      TGreyPicture ank = art::GlyphSheetFromBdf(argv[4], 8, 16, 32, 127);
      TGreyPicture small = art::GlyphSheetFromBdf(argv[5], 5, 8, 32, 127);
      art::WriteSkinPictures(argv[2], ank);
      WritePreview(argv[2], argv[3], std::move(ank), std::move(small));
      return 0;
    }
    std::fprintf(stderr,
                 "usage: hibiki-skinart program OUTDIR ANK.bdf SMALL.bdf\n"
                 "       hibiki-skinart skin OUTDIR SKIN.ski ANK.bdf SMALL.bdf\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hibiki-skinart: %s\n", e.what());
    return 1;
  }
}
