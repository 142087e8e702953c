// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hibiki {
// Program name and version shown by the tools and the about window.
inline constexpr const char* kProgramName = "Hibiki";
const char* ProgramVersion();
}  // namespace hibiki
