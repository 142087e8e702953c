#pragma once
// Where the program finds its files.
//
// The install folder holds what ships with the program and is only read: the
// executables, Plugins/, Hibiki.qda, the default skin Hibiki.ski and the Demo/
// songs. The data folder holds what the program writes: Hibiki.ini, Hibiki.key,
// terminal.log, the title catalog and the caches.
//
// The data folder is, in this order: the folder named by the environment variable
// HIBIKI_HOME when it is set and not empty; the install folder when it is writable
// (portable use); $XDG_DATA_HOME/Hibiki, or ~/.local/share/Hibiki without it.

#include <string>
#include <vector>

namespace hibiki {

inline constexpr char kPathSeparator = '/';
inline constexpr const char* kHomeEnvironmentVariable = "HIBIKI_HOME";

// The install folder with a trailing separator: the running executable's folder
// unless SetInstallFolder named another one.
std::string InstallFolder();
// Points the install folder elsewhere (tests and tools that run from outside bin/).
// An empty folder returns to the executable's folder.
void SetInstallFolder(const std::string& folder);

// The data folder with a trailing separator; created when it does not exist yet.
// Returns an empty string only when no folder could be found or created.
std::string DataFolder();

// Folder of the running executable with a trailing separator ("" if unknown).
std::string ExecutableFolder();

// Sets HIBIKI_HOME for this process, so that DataFolder() returns folder.
void SetDataFolder(const std::string& folder);

// Removes "--home DIR" or "--home=DIR" from args (args[0] is the program name and
// is kept) and applies it with SetDataFolder. Returns false when "--home" has no value.
bool ApplyHomeOption(std::vector<std::string>& args);

// Appends a separator to a folder name that lacks one ("" stays "").
std::string WithTrailingSeparator(const std::string& folder);
// Removes one trailing separator unless the name is the root "/".
std::string WithoutTrailingSeparator(const std::string& folder);

}  // namespace hibiki
