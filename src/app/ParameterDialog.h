// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generic settings window of a DSP plug-in: one slider with a number box per
// value, OK and Cancel.

#include <string>
#include <vector>

#include "util/UiHost.h"

class QWidget;

namespace hibiki::app {

// True when the user pressed OK; params then hold the chosen values.
bool EditParametersDialog(QWidget* parent, const std::string& title,
                          std::vector<TUiParameter>& params);

}  // namespace hibiki::app
