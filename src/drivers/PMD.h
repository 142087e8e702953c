#pragma once
// Adapter of the PMD for Windows driver library. Binds the library and checks its
// interface version; playback comes with the driver itself.

#include <string>

#include "drivers/LibraryAdapter.h"

namespace hibiki {

class TPMD : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "PMDWin.so";

  bool Open(int32_t rate);
  std::string GetCredits();
};

}  // namespace hibiki
