// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hibiki {
// Program name and version shown by the tools and the about window.
inline constexpr const char* kProgramName = "Hibiki";
const char* ProgramVersion();
// The project's home page (the build's HIBIKI_PROJECT_URL).
const char* ProgramHomePage();
}  // namespace hibiki
