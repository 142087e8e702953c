// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trace log "terminal.log" (_termlog): one time-stamped line per entry,
//   yyyymmdd-hhnnss(<ms since the previous entry>):[<tag>] <text>
// The file is recreated at every program start (of the running instance, not of a
// second start handing its file over). Any thread may log.

#include <string>

namespace hibiki {

inline constexpr const char* kTermLogFileName = "terminal.log";

// Deletes an earlier log at path and writes the first entry ("Start", "terminal.log").
// An empty path means the data folder's terminal.log. False when it cannot be written.
bool TermLogStart(const std::string& path = std::string());
// Starts a log at path like TermLogStart but keeps its lines in memory, leaving
// any file there untouched, until TermLogRelease: a start that may turn out to be
// a second instance must not cut the running instance's log.
bool TermLogHold(const std::string& path = std::string());
enum class TTermLogRelease {
  Fresh,   // this run owns the log: an earlier file is replaced
  Append,  // another run owns it: the held lines go after its own
};
// Writes the held lines and logs straight to the file from now on.
bool TermLogRelease(TTermLogRelease how);
// Appends one line; false when the log is not started or cannot be written.
bool TermLog(const std::string& tag, const std::string& text);
// Stops logging (later entries are ignored until the next start).
void TermLogEnd();
// The path of the running log ("" when not started).
std::string TermLogPath();

}  // namespace hibiki
