// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JSON string literals for machine-readable output.

#include <string>

namespace hibiki {

// Text as a quoted JSON string. Control characters (C0, DEL and C1) are written
// as \u escapes, so that no name or title reaches a terminal raw; bytes that are
// not UTF-8 become U+FFFD.
std::string JsonString(const std::string& utf8);

}  // namespace hibiki
