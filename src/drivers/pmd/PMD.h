#pragma once
// Adapter of the PMD for Windows driver library. Binds the library and checks its
// interface version; playback comes with the driver itself.

#include <string>

#include "drivers/DriverTable.h"
#include "drivers/LibraryAdapter.h"

namespace hibiki {

class TPMD final : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "PMDWin.so";

  using TLibraryAdapter::TLibraryAdapter;
  bool Open(int32_t rate) override;
  std::string GetCredits() override;

  // FM 1-3, SSG 1-3, PCM 1, RHY 1, FM 4-6, PPZ 1-5.
  static TChannelName ChannelName(int track);
  static void Report(TDriverReport& report, DriverMode mode, TDriverAdapter* adapter,
                     const TgFileInfo* info);
};

}  // namespace hibiki
