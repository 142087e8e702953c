// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files of earlier versions, which kept everything in one folder: the executable's
// folder when it was writable, or ~/.local/share/Hibiki. At start-up they move once
// to the folders of ProgramFolders.h (settings and keys to the configuration
// folder, the title catalog and font cache to the cache folder, the sample folders
// to the data folder); the settings file's own mentions of the moved folders are
// rewritten to the new places. Nothing moves when HIBIKI_HOME names a folder or the
// program runs portable, nor when the new configuration folder already has settings.

#include <string>
#include <vector>

namespace hibiki {

struct TOldFolderMove {
  std::string from;                 // the old folder, trailing separator
  std::vector<std::string> moved;   // names moved out of it
  std::vector<std::string> failed;  // names left where they were (with the reason)
};

// The old folders that hold a settings file, in the order they are looked at.
std::vector<std::string> OldProgramFolders();

// Moves what the first old folder with settings holds; from is empty when nothing
// was there to move.
TOldFolderMove MoveOldProgramFiles();

// The text telling the user what MoveOldProgramFiles did ("" when nothing moved).
std::string OldFolderMoveMessage(const TOldFolderMove& move);

// MoveOldProgramFiles, with its message shown through the simple dialogs.
void MoveOldProgramFilesAndTell();

}  // namespace hibiki
