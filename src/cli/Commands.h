// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subcommands of hibiki-cli. Each takes the arguments after its name and
// returns the exit status.

#include <string>
#include <vector>

namespace hibiki::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitSongFailed = 1;
inline constexpr int kExitUsage = 2;
// A song rendered to nothing but silence (no file written for it).
inline constexpr int kExitSilent = 3;
// The songs played, but not on the device asked for: it failed and the null
// device played in its place.
inline constexpr int kExitDeviceFailed = 4;

int InfoCommand(const std::vector<std::string>& args);
int RenderCommand(const std::vector<std::string>& args);
int PlayCommand(const std::vector<std::string>& args);
int ListCommand(const std::vector<std::string>& args);
int SkinPreviewCommand(const std::vector<std::string>& args);

}  // namespace hibiki::cli
