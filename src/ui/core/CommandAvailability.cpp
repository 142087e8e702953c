// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/CommandAvailability.h"

#include <array>

namespace hibiki {
namespace {

struct TUnbuiltCommand {
  Cmd Command;
  const char* Reason;
};

// The commands whose feature is not built yet, with the reason shown for each
// (none at present).
constexpr std::array<TUnbuiltCommand, 0> kUnbuilt{};

}  // namespace

std::string CommandUnavailableReason(int32_t number) {
  for (const TUnbuiltCommand& row : kUnbuilt)
    if (CommandNumber(row.Command) == number) return row.Reason;
  return {};
}

}  // namespace hibiki
