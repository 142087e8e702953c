#include "ui/core/CommandAvailability.h"

#include <iterator>

namespace hibiki {
namespace {

constexpr const char* kNoMxdrvSettings = "MXDRV設定ウィンドウはまだありません";

struct TUnbuiltCommand {
  Cmd Command;
  const char* Reason;
};

// The commands whose feature is not built yet, with the reason shown for each.
constexpr TUnbuiltCommand kUnbuilt[] = {
    {Cmd::SoundMXDRV_Config, kNoMxdrvSettings},
};

}  // namespace

std::string CommandUnavailableReason(int32_t number) {
  for (const TUnbuiltCommand& row : kUnbuilt)
    if (CommandNumber(row.Command) == number) return row.Reason;
  return {};
}

}  // namespace hibiki
