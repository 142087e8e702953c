/*
 * Works out the install and data folders afresh on each request. The install override is shared
 * state behind a mutex, while the data folder's override lives in the process environment, which
 * SetDataFolder writes and DataFolder reads. ApplyHomeOption therefore has to run before a caller
 * asks for the data folder and keeps the result.
 */
#include "util/ProgramFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace hibiki {
namespace {

// A function-local static is built on first use, so it is ready even for callers that run during
// static initialisation.
std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}

// Set only by SetInstallFolder; empty means "the executable's folder".
std::string& InstallOverride() {
  static std::string folder;
  return folder;
}

// Creating files in a folder needs both write and search permission, hence W_OK and X_OK together.
bool IsWritableFolder(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder, ec) &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool EnsureFolder(const std::string& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  std::filesystem::create_directories(folder, ec);
  // Checking again, instead of using the result of create_directories, also accepts a folder that
  // another process created in between.
  return std::filesystem::is_directory(folder, ec);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string WithTrailingSeparator(const std::string& folder) {
  if (folder.empty() || folder.back() == kPathSeparator) return folder;
  return folder + kPathSeparator;
}

std::string WithoutTrailingSeparator(const std::string& folder) {
  if (folder.size() > 1 && folder.back() == kPathSeparator) return folder.substr(0, folder.size() - 1);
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
  return ExecutableFolder();
}

void SetInstallFolder(const std::string& folder) {
  std::lock_guard lock(FolderMutex());
  InstallOverride() = WithTrailingSeparator(folder);
}

std::string DataFolder() {
  std::string home = Env(kHomeEnvironmentVariable);
  if (!home.empty()) {
    // A home folder that is set but cannot be created gives an empty result; the later choices are
    // not tried.
    if (!EnsureFolder(home)) return {};
    return WithTrailingSeparator(home);
  }
  std::string install = InstallFolder();
  if (IsWritableFolder(install)) return install;
  std::string base = Env("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME counts as unset, as the XDG base directory rules require.
  if (base.empty() || base.front() != '/') {
    std::string userHome = Env("HOME");
    if (userHome.empty()) return {};
    base = WithTrailingSeparator(userHome) + ".local/share";
  }
  std::string folder = WithTrailingSeparator(base) + "Hibiki";
  if (!EnsureFolder(folder)) return {};
  return WithTrailingSeparator(folder);
}

void SetDataFolder(const std::string& folder) {
  ::setenv(kHomeEnvironmentVariable, folder.c_str(), 1);
}

bool ApplyHomeOption(std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--home") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      SetDataFolder(args[i + 1]);
      // Erases the option and its value: {prog, --home, /d, x} becomes {prog, x}. The search ends
      // here, so a second --home stays in args.
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i + 2));
      return true;
    }
    if (a.rfind("--home=", 0) == 0) {
      std::string value = a.substr(7);
      if (value.empty()) return false;
      SetDataFolder(value);
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return true;
}

}  // namespace hibiki
