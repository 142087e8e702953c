// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a render's file goes. The audio is written to a temporary file in the
// target's folder and renamed over the target only when the render succeeded,
// so a failed, silent or interrupted render leaves the folder as it was: an
// existing file at the target is replaced only by a complete one, and a file the
// render did not create is never removed.

#include <string>
#include <vector>

namespace hibiki {

// Why target may not be written: a folder, something other than a regular file
// (a device, a FIFO, a symbolic link, whose target would be replaced through
// it), or one of the songs being rendered. Empty when it may.
std::string OutputPathProblem(const std::string& target, const std::vector<std::string>& inputs);

class TOutputFile {
 public:
  TOutputFile() = default;
  // Removes the temporary file unless it was committed.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // Creates an empty temporary file beside target; false with the reason.
  bool Create(const std::string& target, std::string& reason);
  // The file to write into.
  const std::string& Path() const { return temp_; }
  const std::string& Target() const { return target_; }
  // Puts the finished file in place of the target; false with the reason (the
  // temporary file is removed then).
  bool Commit(std::string& reason);
  // Removes the temporary file.
  void Discard();

 private:
  std::string target_;
  std::string temp_;
};

}  // namespace hibiki
