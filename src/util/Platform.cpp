// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Platform.h"

#include <cerrno>
#include <mutex>
#include <sys/resource.h>

#include "util/ProgramFolders.h"

namespace hibiki {
namespace {

std::mutex& DesktopMutex() {
  static std::mutex m;
  return m;
}
std::string& DesktopFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

int PriorityNiceValue(int level) {
  switch (level) {
    case 0: return 19;   // idle
    case 1: return 10;   // below normal
    case 3: return -5;   // above normal
    case 4: return -10;  // high
    case 5: return -20;  // real-time
    default: return 0;   // normal
  }
}

void SetProcessPriority(int level) {
  // Raising the priority needs a privilege; without it the call fails and the level
  // is simply not taken.
  errno = 0;
  (void)::setpriority(PRIO_PROCESS, 0, PriorityNiceValue(level));
}

std::string GetDesktopPath() {
  {
    std::lock_guard lock(DesktopMutex());
    if (!DesktopFolder().empty()) return DesktopFolder();
  }
  const std::string music = MusicFolder();
  return WithoutTrailingSeparator(music.empty() ? DataFolder() : music);
}

void SetDesktopPath(const std::string& folder) {
  std::lock_guard lock(DesktopMutex());
  DesktopFolder() = WithoutTrailingSeparator(folder);
}

std::string ExeFolder() { return InstallFolder(); }

}  // namespace hibiki
