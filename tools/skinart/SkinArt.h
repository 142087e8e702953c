// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the default skin and of the program archive, drawn from code.

#include <string>

#include "gfx/Picture.h"

namespace hibiki::art {

// Writes every picture of the default skin into folder (file names as the skin
// loads them), except "Preview.bmp". The caption is written in the ANK font.
void WriteSkinPictures(const std::string& folder, const TGreyPicture& ank);
// Writes the program archive's pictures and cursor into folder, with the two
// bitmap font sheets given.
void WriteProgramPictures(const std::string& folder, const TGreyPicture& ank,
                          const TGreyPicture& small);

}  // namespace hibiki::art
