// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the decoding of skin pictures (BMP files of any kind a skin may bring):
// both pixel formats and the size forcing. A damaged picture must be refused with
// a reason; anything else is a fault.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::string reason;
  hibiki::TPicture picture;
  if (hibiki::DecodePicture(bytes, picture, reason)) hibiki::ForceSize(picture, 64, 16);
  hibiki::TGreyPicture grey;
  if (hibiki::DecodeGreyPicture(bytes, grey, reason)) hibiki::ForceSize(grey, -1, 17);
  return 0;
}
