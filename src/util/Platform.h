// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Process priority and the program's base folders.

#include <string>

namespace hibiki {

// 0 idle, 1 below normal, 3 above normal, 4 high, 5 real-time, others normal.
// A level the user may not take is skipped without a message.
void SetProcessPriority(int level);
// The nice value a priority level maps to.
int PriorityNiceValue(int level);

// The program's base folder, without a trailing separator: the folder recorded by
// SetDesktopPath at start-up, else the data folder.
std::string GetDesktopPath();
void SetDesktopPath(const std::string& folder);

// The install folder with a trailing separator.
std::string ExeFolder();

}  // namespace hibiki
