// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a mouse press on the main window's parts does, decided without the
// window: the command it runs, or the mouse work it starts. The window only
// carries out the answer.

#include <cstdint>

#include "ui/core/CommandNumbers.h"
#include "ui/core/MainLayout.h"

namespace hibiki {

enum class TMouseButton { Left, Right, Middle, Other };

struct TPress {
  enum class TKind {
    None,
    Command,       // run Command
    VolumeDrag,    // set the volume from Value and follow the mouse
    VolumeUnity,   // the volume back to unity
    TempoDrag,     // set the tempo from Value and follow the mouse
    SeekDrag,      // seek where the mouse is released
    ToggleMute,    // channel Value
    SoloChannel,   // channel Value alone
    SpectrumMode,  // the spectrum display mode Value
    CompactButton  // compact strip button Value held down (runs at its release)
  };
  TKind Kind = TKind::None;
  Cmd Command = Cmd::nil;
  int32_t Value = 0;
};

// A press at (x, y) of the window (full mode, below the title bar).
TPress PanelPress(const TMainLayout& layout, int x, int y, TMouseButton button);
// A press at (x, y) of the compact strip (strip coordinates).
TPress CompactStripPress(int x, int y, TMouseButton button);
// The command of a compact strip button released over itself.
Cmd CompactButtonCommand(int button);
// The command of the function bar button at index button.
Cmd FunctionButtonCommand(int button);
// The command of a title bar action (Menu, ToggleCompact); nil for the others.
Cmd TitleActionCommand(TTitleAction action);

}  // namespace hibiki
