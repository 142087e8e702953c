// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing between the two MDX drivers (Kagura and MXDRVg): the commands of the
// MDX driver menu and the MDX settings dialog go through here.

namespace hibiki {

enum class TMdxDriverChoice { Keep, Kagura, MXDRVg };

// Driver mode -1; whichever MDX driver is loaded is closed, so the next MDX song
// opens the chosen one; then [MXDRVg] Enabled takes the choice (Keep leaves it,
// as the MDX settings dialog wants before it opens).
void sdChooseMdxDriver(TMdxDriverChoice choice);

// The MDX driver that plays .mdx files now.
TMdxDriverChoice sdChosenMdxDriver();

}  // namespace hibiki
