// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Enhancer's values in its settings file.

#include <string>

#include "dsp_enh/Enhancer.h"

namespace hibiki::enhancer {

// The stored values, each missing or unreadable one at its default.
Values ReadValues(const std::string& path);
// Writes the values into the file, keeping its other lines; false on failure.
bool WriteValues(const std::string& path, const Values& values);

}  // namespace hibiki::enhancer
