// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt keys to the Windows key codes the key table and the key file use.

#include <Qt>

#include <cstdint>

class QKeyEvent;

namespace hibiki::app {

// 0 for keys without a code.
uint16_t WindowsKeyCode(const QKeyEvent& event);
// The modifier bits the list's page moves double their step by: 1 Shift, 2 Alt,
// 4 Ctrl.
uint32_t ModifierBits(Qt::KeyboardModifiers modifiers);

}  // namespace hibiki::app
