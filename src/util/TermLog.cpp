// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/TermLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>

#include "util/ProgramFolders.h"

namespace hibiki {
namespace {

// One mutex guards all of the log's state: the public functions take it before touching the rest,
// and Begin and AppendLine rely on their caller holding it. It is not recursive, so a helper
// calling TermLog would lock up. An empty path means that no log is running.
struct LogState {
  std::mutex mutex;
  std::string path;
  uint32_t previousTick = 0;
  bool holding = false;  // lines wait in held until TermLogRelease
  std::string held;
};

LogState& State() {
  static LogState state;
  return state;
}

// Steady clock, so setting the system time does not disturb the intervals. The 32-bit value wraps
// after about 49.7 days, but the unsigned subtraction in AppendLine still holds: from 0xFFFFFFF0
// to 0x10 gives 32 ms.
uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool WriteToFile(const std::string& path, const std::string& text) {
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "ab"));
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size();
  // ok stands last here and below, so the flush and the close run even after a short write.
  ok = std::fflush(f.get()) == 0 && ok;
  // release() keeps the deleter from closing the handle a second time; the close is done by hand
  // because the deleter cannot report its failure.
  ok = std::fclose(f.release()) == 0 && ok;
  return ok;
}

bool AppendLine(LogState& s, const std::string& tag, const std::string& text) {
  const uint32_t tick = TickCount();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string line = std::string(stamp) + "(" + std::to_string(tick - s.previousTick) +
                           "):[" + tag + "] " + text + "\n";
  s.previousTick = tick;
  // A held line already carries the time it was logged, not that of the release; true here means
  // kept in memory, not yet on disk.
  if (s.holding) {
    s.held += line;
    return true;
  }
  return WriteToFile(s.path, line);
}

bool Begin(LogState& s, const std::string& path, bool holding) {
  s.path = path;
  if (s.path.empty()) {
    const std::string folder = StateFolder();
    if (folder.empty()) return false;
    s.path = folder + kTermLogFileName;
  }
  // Set before the first entry, so that "Start" counts its milliseconds from here.
  s.previousTick = TickCount();
  s.holding = holding;
  s.held.clear();
  if (!holding) {
    // A failed removal is ignored, since there may be no earlier log; the append mode of
    // WriteToFile creates the file.
    std::error_code ec;
    std::filesystem::remove(s.path, ec);
  }
  return AppendLine(s, "Start", kTermLogFileName);
}

}  // namespace

bool TermLogStart(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return Begin(s, path, false);
}

bool TermLogHold(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return Begin(s, path, true);
}

bool TermLogRelease(TTermLogRelease how) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.holding || s.path.empty()) return false;
  s.holding = false;
  if (how == TTermLogRelease::Fresh) {
    std::error_code ec;
    std::filesystem::remove(s.path, ec);
  }
  const std::string held = std::move(s.held);
  // A moved-from string has no specified content, so it is emptied explicitly.
  s.held.clear();
  return WriteToFile(s.path, held);
}

bool TermLog(const std::string& tag, const std::string& text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.path.empty()) return false;
  return AppendLine(s, tag, text);
}

void TermLogEnd() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.path.clear();
}

std::string TermLogPath() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.path;
}

}  // namespace hibiki
