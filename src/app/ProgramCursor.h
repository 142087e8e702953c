// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's mouse cursor as a Qt cursor: "Hibiki.cur" from the program
// archive, or the arrow when it is missing or damaged (the reason goes to the
// trace log).

#include <QCursor>

#include <string>

namespace hibiki::app {

QCursor ProgramCursor(const std::string& installFolder);

}  // namespace hibiki::app
