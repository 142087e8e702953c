// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/ProgramFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <unistd.h>

// Where an installed tree keeps its data and driver libraries, relative to the
// folder of the executables (the build passes the GNUInstallDirs layout).
#ifndef HIBIKI_RELATIVE_DATA_DIR
#define HIBIKI_RELATIVE_DATA_DIR "../share/hibiki"
#endif
#ifndef HIBIKI_RELATIVE_PLUGIN_DIR
#define HIBIKI_RELATIVE_PLUGIN_DIR "../lib/hibiki/plugins"
#endif

namespace hibiki {
namespace {

// Resolves where shipped files are read from and where the program's own files are written, mostly
// as paths that end in a separator. Shipped places come from the SetInstallFolder override or else
// from the link /proc/self/exe. Writable ones go through XdgFolder, which asks SingleFolder first,
// so HIBIKI_HOME beats the portable marker and both beat the XDG variables. Apart from the
// override nothing is remembered: a call looks at the environment and the disk again, so a --home
// option has to be applied before other code asks for a folder and keeps the answer.
std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}

// Set only by SetInstallFolder; empty means "found from the executable".
std::string& InstallOverride() {
  static std::string folder;
  return folder;
}

bool IsFolder(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

// The result of create_directories is not used, since it is also false when another process made
// the folder in between; the second is_directory call decides.
bool EnsureFolder(const std::string& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The folder of an installed tree below the executables' folder, or "".
std::string InstalledFolder(const char* relative) {
  const std::string exe = ExecutableFolder();
  if (exe.empty()) return {};
  std::error_code ec;
  // Resolves the ".." steps: /usr/bin/ with ../share/hibiki gives /usr/share/hibiki. The weak form
  // accepts a path that does not exist, so the IsFolder check below is still needed.
  const std::filesystem::path p = std::filesystem::weakly_canonical(exe + relative, ec);
  if (ec || !IsFolder(p.string())) return {};
  return WithTrailingSeparator(p.string());
}

// The one folder for everything (HIBIKI_HOME or portable use), or "".
std::string SingleFolder(bool* failed) {
  *failed = false;
  const std::string home = Env(kHomeEnvironmentVariable);
  if (!home.empty()) {
    // The name is returned even on failure; the flag tells XdgFolder to give "" instead of quietly
    // falling back to the XDG folders.
    if (!EnsureFolder(home)) *failed = true;
    return WithTrailingSeparator(home);
  }
  if (PortableMode()) return ExecutableFolder();
  return {};
}

// $variable/hibiki, or ~/fallback/hibiki when the variable is unset or not absolute
// (the base directory rules ignore relative values).
std::string XdgFolder(const char* variable, const char* fallback) {
  bool failed = false;
  const std::string single = SingleFolder(&failed);
  if (failed) return {};
  if (!single.empty()) return single;
  std::string base = Env(variable);
  if (base.empty() || base.front() != '/') {
    const std::string userHome = Env("HOME");
    if (userHome.empty() || userHome.front() != '/') return {};
    base = WithTrailingSeparator(userHome) + fallback;
  }
  // With HOME=/home/u and the fallback .config this makes /home/u/.config/hibiki.
  const std::string folder = WithTrailingSeparator(base) + "hibiki";
  if (!EnsureFolder(folder)) return {};
  return WithTrailingSeparator(folder);
}

}  // namespace

std::string WithTrailingSeparator(const std::string& folder) {
  if (folder.empty() || folder.back() == kPathSeparator) return folder;
  return folder + kPathSeparator;
}

std::string WithoutTrailingSeparator(const std::string& folder) {
  // The size test keeps "/" whole. Just one separator goes, so "/a//" becomes "/a/".
  if (folder.size() > 1 && folder.back() == kPathSeparator)
    return folder.substr(0, folder.size() - 1);
  return folder;
}

std::string ExecutableFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return WithTrailingSeparator(exe.parent_path().string());
}

std::string InstallFolder() {
  {
    std::lock_guard lock(FolderMutex());
    if (!InstallOverride().empty()) return InstallOverride();
  }
  const std::string installed = InstalledFolder(HIBIKI_RELATIVE_DATA_DIR);
  return installed.empty() ? ExecutableFolder() : installed;
}

void SetInstallFolder(const std::string& folder) {
  std::lock_guard lock(FolderMutex());
  InstallOverride() = WithTrailingSeparator(folder);
}

std::string InstalledPluginFolder() {
  bool overridden = false;
  {
    std::lock_guard lock(FolderMutex());
    // Only the flag leaves this block. The mutex is not recursive and InstallFolder locks it again
    // below, so holding it any longer would deadlock.
    overridden = !InstallOverride().empty();
  }
  if (!overridden) {
    const std::string installed = InstalledFolder(HIBIKI_RELATIVE_PLUGIN_DIR);
    if (!installed.empty()) return installed;
  }
  const std::string install = InstallFolder();
  if (install.empty()) return {};
  return install + "Plugins" + kPathSeparator;
}

bool PortableMode() {
  const std::string exe = ExecutableFolder();
  std::error_code ec;
  return !exe.empty() && std::filesystem::exists(exe + kPortableMarkerName, ec);
}

std::string ConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
std::string CacheFolder() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }
std::string StateFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }
std::string DataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

// Reads the desktop's own file from the plain XDG configuration folder, not from ConfigFolder, so
// HIBIKI_HOME and portable use have no effect here.
std::string MusicFolder() {
  const std::string userHome = Env("HOME");
  if (userHome.empty() || userHome.front() != '/') return {};
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') config = WithTrailingSeparator(userHome) + ".config";
  std::ifstream dirs(WithTrailingSeparator(config) + "user-dirs.dirs");
  std::string line;
  while (std::getline(dirs, line)) {
    // XDG_MUSIC_DIR="$HOME/Music" or an absolute path in quotes.
    static constexpr std::string_view kKey = "XDG_MUSIC_DIR=\"";
    // Searching backwards from position 0 is a prefix test, so a line that starts with "#" is
    // passed over.
    if (line.rfind(kKey, 0) != 0) continue;
    const size_t end = line.find('"', kKey.size());
    if (end == std::string::npos) break;
    std::string value = line.substr(kKey.size(), end - kKey.size());
    // Drops the five characters of $HOME: "$HOME/Music" with the home /home/u/ becomes
    // /home/u/Music without a doubled separator.
    if (value.rfind("$HOME", 0) == 0) value = WithoutTrailingSeparator(userHome) + value.substr(5);
    if (!value.empty() && value.front() == '/' && IsFolder(value))
      return WithTrailingSeparator(value);
    // The first line with the key decides; an unusable value leads to the home folder.
    break;
  }
  return WithTrailingSeparator(userHome);
}

// Overwrites a value that is already set. An empty folder counts as unset for SingleFolder.
// Changing the environment is not synchronised with getenv in other threads, so this belongs
// before they start.
void SetDataFolder(const std::string& folder) {
  ::setenv(kHomeEnvironmentVariable, folder.c_str(), 1);
}

bool ApplyHomeOption(std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--home") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      SetDataFolder(args[i + 1]);
      // Takes out the option and its value, then returns, so a second --home stays in args.
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i + 2));
      return true;
    }
    if (a.rfind("--home=", 0) == 0) {
      std::string value = a.substr(7);
      if (value.empty()) return false;
      // Works on the copy made above, because a refers into args and the erase below ends its use.
      SetDataFolder(value);
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  // Finding no option is success too; true does not mean that a folder was set.
  return true;
}

}  // namespace hibiki
