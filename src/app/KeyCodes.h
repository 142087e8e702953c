#pragma once
// Qt keys to the Windows key codes the key table and the key file use.

#include <cstdint>

class QKeyEvent;

namespace hibiki::app {

// 0 for keys without a code.
uint16_t WindowsKeyCode(const QKeyEvent& event);

}  // namespace hibiki::app
