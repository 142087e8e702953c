// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moving and resizing the frameless windows. Where the window system places windows
// itself (Wayland: a program may not move its own window), a drag is handed to it;
// elsewhere the windows move themselves, which keeps the floating list docked.

#include <QWidget>
#include <QWindow>

namespace hibiki::app {

// True when the window system, not the program, moves windows.
bool WindowSystemMovesWindows();

// Hands a move (edges == {}) or a resize at edges to the window system; false when
// the windows move themselves here.
bool StartSystemDrag(QWidget& window, Qt::Edges edges = {});

}  // namespace hibiki::app
