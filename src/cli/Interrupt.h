// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGINT, SIGTERM and SIGHUP during a render: the handler only raises a flag,
// which the renderer and the encoder watch; the command cleans up its temporary
// files and then ends by the same signal.

#include <atomic>

namespace hibiki::cli {

// Installs the handlers; the flag they raise.
const std::atomic<bool>& InstallInterruptHandlers();
bool Interrupted();
// Ends the process by the signal that interrupted it (the default action).
[[noreturn]] void DieOfInterrupt();

}  // namespace hibiki::cli
