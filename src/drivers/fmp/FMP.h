#pragma once
// Adapter of the FMP for Windows driver library. Binds the library and checks its
// interface version; playback comes with the driver itself.

#include <string>

#include "drivers/DriverTable.h"
#include "drivers/LibraryAdapter.h"

namespace hibiki {

class TFMP final : public TLibraryAdapter {
 public:
  static constexpr const char* kLibraryFileName = "WinFMP.so";

  explicit TFMP(IDriverContext& context) : TLibraryAdapter(context, kLibraryFileName) {}
  ~TFMP() override { Close(); }

  // FM 1-3, SSG 1-3, PPZ 1, PCM 1, FM 4-6, PPZ 2-6.
  static TChannelName ChannelName(int track);
  static void Report(TDriverReport& report, DriverMode mode, TDriverAdapter* adapter,
                     const TgFileInfo* info);

 protected:
  bool CheckVersion() override;
  std::string Credits() override;
};

}  // namespace hibiki
