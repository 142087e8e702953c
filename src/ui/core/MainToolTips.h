// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool tips of the main window's drawn parts: the function bar's buttons and
// its loop count, the title bar's boxes, the volume, tempo and seek bars, the
// mute columns and the spectrum labels. The window shows what this gives, in the
// active language, where the pointer rests.

#include <string>

#include "ui/core/MainLayout.h"

namespace hibiki {

// The tip of the point (x, y) of the main window (client coordinates; width and
// height the window's), "" where nothing has one. compact: the compact strip is
// shown instead of the panel.
std::string MainToolTipAt(int x, int y, int width, int height, bool compact);

}  // namespace hibiki
