// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches the program from outside while it starts and runs: any bytes as
// the text a second start hands over, as an online link, as dropped paths and as
// command-line arguments (split at NUL bytes). Paths given to open are never
// longer than the limits, and a link always opens on the online drive.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/core/StartupArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hibiki;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto path = ReceivedHandOverPath(text); path && path->size() > kHandOverMaxChars + 1)
    std::abort();
  (void)ReceivedHandOverPath(HandOverText(text));
  if (OnlineLinkToVirtualPath(text).rfind("#:\\", 0) != 0) std::abort();
  if (OnlineLinkToVirtualPath(kOnlineLinkPrefix + text).rfind("#:\\", 0) != 0) std::abort();

  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  const TDropResult drop = DroppedPaths(parts);
  if (drop.Action == TDropAction::Open && drop.Path.size() > kDropMaxChars + 1) std::abort();
  (void)ParamFilenameOf(parts);
  (void)ArgumentsNamingNothing(parts);
  return 0;
}
