// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the program's cursor file (a Windows .cur): the image and its mask
// are either decoded whole, inside the sizes the header gives, or refused.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "ui/core/CursorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto cursor = hibiki::ParseCursorFile(std::span<const uint8_t>(data, size), error);
  if (!cursor && error.empty()) std::abort();  // every refusal says why
  return 0;
}
