// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output names of a batch rendered into one folder. A song's file is its
// file name with the format's extension in place of its own; songs of the batch
// that would share that name each keep their own extension in it ("ST00.M2.wav",
// "ST00.M.wav"), and songs that still share one are numbered in the order given
// ("x.mdx.wav", "x.mdx-2.wav"). No two songs of a batch share an output.

#include <string>
#include <vector>

namespace hibiki {

// One name per song, in the order of songs; extension with its dot (".wav").
std::vector<std::string> BatchOutputNames(const std::vector<std::string>& songs,
                                          const std::string& extension);

}  // namespace hibiki
