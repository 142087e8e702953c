// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder for the program's sockets that only this user can reach.

#include <string>

namespace hibiki {

// Whether path is a real folder (no symbolic link) owned by this user that nobody
// else may read, write or enter.
bool IsPrivateFolder(const std::string& path);

// $XDG_RUNTIME_DIR when it is set and private; otherwise <temporary folder>/hibiki-<uid>,
// created with mode 0700 when missing and used only when it is private. No trailing
// separator; "" when neither can be had.
std::string PrivateRuntimeFolder();

}  // namespace hibiki
