// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/StartupArgs.h"

#include <filesystem>

#include "files/Archive.h"

namespace hibiki {
namespace {

// An archive named as a folder ("/music/set.zip/"), or a folder inside one
// ("/music/set.zip/disk1", with or without the trailing separator) that the
// archive lists: a name that does not say whether it is a folder is looked up.
bool IsFolderInArchive(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const auto split = SplitArchivePath(path);
  if (!split) return false;
  if (split->Inner.empty()) return true;
  TArchiveListing listing;
  std::string error;
  return ListArchive({split->Archive, {}}, listing, error) &&
         ArchiveHasFolder(listing, split->Inner + "/");
}

// A file, or a song inside an archive ("/music/set.zip/a.mdx").
bool IsFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return true;
  return IsArchiveMemberPath(path) && !IsFolderInArchive(path);
}

// A folder on disk or inside an archive.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec) || IsFolderInArchive(path);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

constexpr char kSeparator = '/';

}  // namespace

std::string OnlineLinkToVirtualPath(const std::string& link) {
  std::string text = link.size() > 8 ? link.substr(8, 255) : std::string();
  for (char& c : text)
    if (c == '/') c = '\\';
  std::string folded;
  for (size_t i = 0; i < text.size(); ++i) {
    // Each pair becomes one, so "a//b" ends as "a\b" and four in a row leave two.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
    folded += text[i];
  }
  if (!folded.empty() && folded.front() == '\\') folded.erase(0, 1);
  return "#:\\" + folded;
}

std::string ParamFilenameOf(const std::vector<std::string>& args) {
  std::string result;
  for (const std::string& arg : args) {
    if (StartsWith(arg, kOnlineLinkPrefix)) {
      result = OnlineLinkToVirtualPath(arg);
    } else if (IsFile(arg)) {
      result = std::filesystem::absolute(arg).lexically_normal().string();
    } else if (IsFolder(arg)) {
      // A folder opens in the file list (the demo folder of the set-up script).
      std::string folder = std::filesystem::absolute(arg).lexically_normal().string();
      // A folder typed with a trailing separator keeps it through normalising, so one is added
      // only where it is missing.
      if (folder.empty() || folder.back() != kSeparator) folder += kSeparator;
      result = folder;
    }
    // Anything else (options beginning with "/" among them) is ignored.
  }
  return result;
}

std::vector<std::string> ArgumentsNamingNothing(const std::vector<std::string>& args) {
  std::vector<std::string> missing;
  for (const std::string& arg : args) {
    if (arg.empty() || arg[0] == '-' || StartsWith(arg, kOnlineLinkPrefix)) continue;
    if (arg[0] == '/' && arg.find('/', 1) == std::string::npos) continue;  // "/x": an option
    if (!IsFile(arg) && !IsFolder(arg)) missing.push_back(arg);
  }
  return missing;
}

std::string HandOverText(const std::string& path) { return "\"" + path + "\""; }

std::optional<std::string> ReceivedHandOverPath(std::string text) {
  if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  if (!text.empty() && text.front() == '"')
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : "";
  if (text.empty() || text.size() > kHandOverMaxChars) return std::nullopt;
  if (StartsWith(text, "#:\\")) return text;
  while (text.size() > 1 && text.back() == kSeparator) text.pop_back();
  if (IsFile(text)) return text;
  if (text.back() != kSeparator) text += kSeparator;
  if (IsFolder(text)) return text;
  return std::nullopt;
}

TDropResult DroppedPaths(const std::vector<std::string>& paths) {
  if (paths.empty()) return {};
  if (paths.size() > 1) return {TDropAction::TooManyFiles, {}};
  std::string path = paths.front();
  if (path.empty() || path.size() > kDropMaxChars) return {};
  if (path.back() != kSeparator && !IsFile(path)) path += kSeparator;
  // After the step above, only an existing file lacks the trailing separator, so this one test
  // turns away missing names.
  if (path.back() == kSeparator && !IsFolder(path)) return {};
  if (StartsWith(path, "\\\\")) return {TDropAction::NetworkPath, {}};
  return {TDropAction::Open, path};
}

}  // namespace hibiki
