#pragma once
// Adapter of the FMP for Windows driver library. Binds the library and checks its
// interface version; playback comes with the driver itself.

#include <string>

#include "drivers/LibraryAdapter.h"

namespace hibiki {

class TFMP : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "WinFMP.so";

  bool Open(int32_t rate);
  std::string GetCredits();
};

}  // namespace hibiki
