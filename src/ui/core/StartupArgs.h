// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What reaches the program from outside at start and while it runs: the command
// line (files and snlk:/// links), the text a second instance hands over, and
// dropped files.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hibiki {

inline constexpr const char* kOnlineLinkPrefix = "snlk:///";
// The longest path a second start hands over (the longest path the system takes).
inline constexpr size_t kHandOverMaxChars = 4095;
inline constexpr size_t kDropMaxChars = 1024;

// "#:\" + the link's path ("/" becomes "\", a doubled "\" one, one leading "\"
// dropped; at most 255 characters taken, no percent decoding).
std::string OnlineLinkToVirtualPath(const std::string& link);
// The path to open after start: the last argument naming an existing file or
// folder (a folder with a trailing separator) or being a link; arguments
// beginning with "/" that name nothing are options.
// args excludes the program name.
std::string ParamFilenameOf(const std::vector<std::string>& args);

// The arguments that are neither an option (a name beginning with "-", or one "/"
// and a word without another separator), a link, nor an existing file or folder:
// each is told to the user as kArgumentMissingText with the argument.
std::vector<std::string> ArgumentsNamingNothing(const std::vector<std::string>& args);
inline constexpr const char* kArgumentMissingText = "ファイルまたはフォルダが見つかりません: %1";

// The text a second instance sends: the path in double quotes.
std::string HandOverText(const std::string& path);
// What the running instance opens of a received text; nullopt to ignore it.
std::optional<std::string> ReceivedHandOverPath(std::string text);

enum class TDropAction { Open, Ignore, TooManyFiles, NetworkPath };
struct TDropResult {
  TDropAction Action = TDropAction::Ignore;
  std::string Path;
};
inline constexpr const char* kDropTooManyText =
    "複数ファイルのドラッグアンドドロップは\nWave/MP3作成ウィンドウ以外では許可されていません。";
inline constexpr const char* kDropNetworkText =
    "ネットワーク経由でのドラッグアンドドロップはサポートされていません。\n"
    "ネットワークドライブを割り当て場合は使用可能です。\n"
    "または、ユーザー定義パスを割り当てて下さい。";
TDropResult DroppedPaths(const std::vector<std::string>& paths);

}  // namespace hibiki
