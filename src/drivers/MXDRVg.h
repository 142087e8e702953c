#pragma once
// Adapter of the mxdrv driver library (MDX through an MXDRV port). Binds the
// library; playback comes with the driver itself.

#include <string>

#include "drivers/LibraryAdapter.h"

namespace hibiki {

class TMXDRVg : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "mxdrv.so";

  bool Open(int32_t rate);
  std::string GetCredits();
};

}  // namespace hibiki
