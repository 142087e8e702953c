// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from files (names, titles, comments, driver reports) on its way to a
// terminal: control characters would act there (colours, the window title, a
// cleared screen), so each one is shown as "?" instead.

#include <string>
#include <string_view>

namespace hibiki {

// text (UTF-8) with every C0 and C1 control character, DEL and every byte that is
// not part of a valid UTF-8 sequence replaced by "?"; a tab becomes a space. Line
// breaks (LF, or CR LF as the program's messages write them) stay when
// keepLineBreaks is set (a message of several lines).
std::string TerminalSafe(std::string_view text, bool keepLineBreaks = false);

}  // namespace hibiki
