// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands offered before their feature is built. Each row names a command and
// the reason the information line shows for it; the dispatcher runs no such
// command (it shows the reason instead), the popup menus show it disabled with
// the reason, and the function bar's button for it shows the reason when
// pressed. Building a feature means deleting its rows in CommandAvailability.cpp.

#include <cstdint>
#include <string>

#include "ui/core/CommandNumbers.h"

namespace hibiki {

// Empty when the command works; otherwise why it does not yet.
std::string CommandUnavailableReason(int32_t number);
inline std::string CommandUnavailableReason(Cmd command) {
  return CommandUnavailableReason(CommandNumber(command));
}
inline bool CommandAvailable(int32_t number) { return CommandUnavailableReason(number).empty(); }

}  // namespace hibiki
