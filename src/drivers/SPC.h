#pragma once
// Adapter of the SNESAPU library (SNES SPC dumps). Binds the library and checks
// its version; playback comes with the driver itself.

#include <cstdint>
#include <string>

#include "drivers/LibraryAdapter.h"

namespace hibiki {

class TSPC : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "SNESAPU.so";
  static constexpr uint32_t kRequiredVersion = 0x20000;

  bool Open(int32_t rate);
  std::string GetCredits();

  // Header of the current song for the driver report (false: no valid header).
  bool HeaderValid() const { return false; }

 private:
  uint32_t version_ = 0;
  uint32_t minVersion_ = 0;
};

}  // namespace hibiki
