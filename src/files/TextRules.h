// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text rules of the file list and the catalog.

#include <cstddef>
#include <string>

#include "util/Cp932Text.h"  // CutCp932

namespace hibiki {

// Removes control characters and blanks (bytes up to 0x20) at both ends.
std::string TrimBlanks(const std::string& text);

// Width of a UTF-8 text in code-page-932 bytes: one for ASCII and half-width
// katakana, two for every other character (characters code page 932 lacks are
// drawn as wide as a full-width one).
size_t Cp932Width(const std::string& utf8);
// The longest start of a UTF-8 text whose code-page-932 width is at most maxWidth.
std::string CutToCp932Width(const std::string& utf8, size_t maxWidth);

}  // namespace hibiki
