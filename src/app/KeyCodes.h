// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt keys to the Windows key codes the key table and the key file use.

#include <QString>
#include <Qt>

#include <cstdint>

class QKeyEvent;

namespace hibiki::app {

// 0 for keys without a code.
uint16_t WindowsKeyCode(const QKeyEvent& event);
// The Qt key (with Qt::KeypadModifier for the number pad) of a Windows key code;
// 0 for codes Qt has no key for.
int QtKeyOfWindowsCode(uint16_t code);
// A Windows key code's name as this platform names the key ("[", "F1", "Num+0",
// "Media Next"); the key table's own name for keys Qt does not know.
QString PlatformKeyName(uint16_t code);
// A binding (key and modifiers) as this platform writes it ("Ctrl+Shift+[").
QString PlatformKeyText(uint16_t code, bool shift, bool ctrl, bool alt);
// The modifier bits the list's page moves double their step by: 1 Shift, 2 Alt,
// 4 Ctrl.
uint32_t ModifierBits(Qt::KeyboardModifiers modifiers);

}  // namespace hibiki::app
