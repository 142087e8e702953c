#pragma once
// The subcommands of hibiki-cli. Each takes the arguments after its name and
// returns the exit status.

#include <string>
#include <vector>

namespace hibiki::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitSongFailed = 1;
inline constexpr int kExitUsage = 2;

int InfoCommand(const std::vector<std::string>& args);
int RenderCommand(const std::vector<std::string>& args);
int PlayCommand(const std::vector<std::string>& args);
int ListCommand(const std::vector<std::string>& args);

}  // namespace hibiki::cli
