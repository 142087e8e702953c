#pragma once
// Adapter of the mxdrv driver library (MDX through an MXDRV port). Binds the
// library; playback comes with the driver itself.

#include <string>

#include "drivers/DriverTable.h"
#include "drivers/LibraryAdapter.h"

namespace hibiki {

class TMXDRVg final : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "mxdrv.so";

  using TLibraryAdapter::TLibraryAdapter;
  bool Open(int32_t rate) override;
  std::string GetCredits() override;

  static void Report(TDriverReport& report, DriverMode mode, TDriverAdapter* adapter,
                     const TgFileInfo* info);
};

}  // namespace hibiki
