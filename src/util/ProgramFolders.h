// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program finds its files.
//
// What ships with the program is only read. In an installed tree (any prefix) the
// executables sit in bin/, the driver libraries in lib/hibiki/plugins/ and the data
// (Hibiki.qda, the default skin Hibiki.ski, the Demo/ songs, the help and the
// translations) in share/hibiki/, each found relative to the running executable.
// In a build tree everything sits beside the executables (bin/, bin/Plugins/).
//
// What the program writes follows the XDG base directories:
//   settings and keys (Hibiki.ini, Hibiki.key)   $XDG_CONFIG_HOME/hibiki  (~/.config/hibiki)
//   title catalog, font cache, online cache       $XDG_CACHE_HOME/hibiki   (~/.cache/hibiki)
//   logs (terminal.log, network.log, ddsd.debug)  $XDG_STATE_HOME/hibiki   (~/.local/state/hibiki)
//   user data (rhythm WAVs, PDX and PCM folders)  $XDG_DATA_HOME/hibiki    (~/.local/share/hibiki)
// Two cases put all four in one folder: the environment variable HIBIKI_HOME (or
// --home DIR), and portable use, when a file named "portable" stands beside the
// executable (then the executable's folder is used).

#include <string>
#include <vector>

namespace hibiki {

inline constexpr char kPathSeparator = '/';
inline constexpr const char* kHomeEnvironmentVariable = "HIBIKI_HOME";
inline constexpr const char* kPortableMarkerName = "portable";

// The folder of the files that ship with the program, with a trailing separator:
// share/hibiki/ of an installed tree, the executable's folder in a build tree, or
// the folder SetInstallFolder named.
std::string InstallFolder();
// Points the install folder elsewhere (tests and tools that run from outside bin/).
// An empty folder returns to the one found from the executable.
void SetInstallFolder(const std::string& folder);
// The folder of the driver libraries, with a trailing separator: lib/hibiki/plugins/
// of an installed tree, otherwise the install folder's Plugins/.
std::string InstalledPluginFolder();

// The writable folders, each with a trailing separator and created when missing.
// An empty string only when no folder could be found or created.
std::string ConfigFolder();
std::string CacheFolder();
std::string StateFolder();
// User data: the default rhythm, PDX and PCM folders.
std::string DataFolder();

// True when a "portable" marker file stands beside the executable.
bool PortableMode();

// The user's music folder (XDG_MUSIC_DIR of user-dirs.dirs), else the home folder,
// with a trailing separator ("" when neither is known).
std::string MusicFolder();

// Folder of the running executable with a trailing separator ("" if unknown).
std::string ExecutableFolder();

// Sets HIBIKI_HOME for this process, so that every writable folder is folder.
void SetDataFolder(const std::string& folder);

// Removes "--home DIR" or "--home=DIR" from args (args[0] is the program name and
// is kept) and applies it with SetDataFolder. Returns false when "--home" has no value.
bool ApplyHomeOption(std::vector<std::string>& args);

// Appends a separator to a folder name that lacks one ("" stays "").
std::string WithTrailingSeparator(const std::string& folder);
// Removes one trailing separator unless the name is the root "/".
std::string WithoutTrailingSeparator(const std::string& folder);

}  // namespace hibiki
