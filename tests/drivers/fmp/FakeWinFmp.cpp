// SPDX-License-Identifier: GPL-3.0-or-later
// A WinFMP.so that only tells its versions, taken from the environment
// (HIBIKI_FAKE_FMP_INTERFACE, HIBIKI_FAKE_FMP_VERSION): for the adapter's
// version checks and its refusal of a library that lacks entry points.
#include <cstdint>
#include <cstdlib>

namespace {
int32_t FromEnvironment(const char* name, int32_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr ? static_cast<int32_t>(std::atoi(text)) : fallback;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t fmp_getinterfaceversion() {
  return FromEnvironment("HIBIKI_FAKE_FMP_INTERFACE", 20);
}
extern "C" __attribute__((visibility("default"))) int32_t fmp_getversion() {
  return FromEnvironment("HIBIKI_FAKE_FMP_VERSION", 100);
}
