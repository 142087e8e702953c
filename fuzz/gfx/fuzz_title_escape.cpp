// SPDX-License-Identifier: GPL-3.0-or-later
// Titles with console escape sequences: any bytes drawn as a title line in each
// escape mode (the X68000's and the PC-98's colours and attributes), with a
// plain test rasteriser, into a picture the size of the title strip; and the
// bytes as one escape sequence applied to every attribute state.
#include <cstdint>
#include <filesystem>
#include <string>

#include "TestRasteriser.h"
#include "gfx/Picture.h"
#include "gfx/TitleText.h"
#include "support/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hibiki;
  const std::string text(reinterpret_cast<const char*>(data), size);
  TTextAttributes states[2];
  states[1].Bold = states[1].Reverse = states[1].Underline = states[1].Secret = true;
  for (int mode = 0; mode <= 2; ++mode)
    for (const TTextAttributes& state : states) (void)ApplyEscape(state, text, mode, 0x123456);

  // Kept from input to input like the window's (its glyphs cached once); nothing
  // is saved, the pack stays in memory.
  static TTitleText title(fuzz::Folder() + "/none",
                          [](const std::string&) { return test::TestFont(); });
  static TPicture picture(320, 24);
  for (int mode = 0; mode <= 2; ++mode)
    title.DrawTitleText(picture, 2, 2, "Fuzz", mode, mode == 0, 0x000000, 0xFFFFFF, text, 316);
  return 0;
}
