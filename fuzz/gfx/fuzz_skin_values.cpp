// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a skin file (.ski): every colour, alpha and identification value
// read with its range, then the skin's preview facts. Pictures are not read: the
// skin names no folder or archive that exists.
#include <cstdint>
#include <string>

#include "gfx/Skin.h"
#include "gfx/SkinPreview.h"
#include "support/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hibiki;
  const std::string file = fuzz::WriteFile("fuzz.ski", data, size);
  TCSkin skin;
  skin.LoadSkin(file);
  TSkinPreviewInfo info;
  std::string error;
  (void)ReadSkinPreview(file, info, error);
  return 0;
}
