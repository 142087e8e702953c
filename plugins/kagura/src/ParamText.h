// SPDX-License-Identifier: GPL-3.0-or-later
// The two informative text lines of a channel shown by the track display.
#pragma once

#include <string>

#include "mdx/MdxSequencer.h"

namespace hibiki::kagura {

// line 0: voice, volume, gate, pan, detune, key-on delay;
// line 1: note, key code, LFO flags and the channel state.
std::string ParamLine(const mdx::ChannelView& v, int channel, int line);

}  // namespace hibiki::kagura
