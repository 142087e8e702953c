// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comments added to a FLAC or Ogg Opus file once it is written: what is known
// only after the audio (the song's loudness) joins the comments written before it.

#include <string>
#include <vector>

#include "convert/AudioFormat.h"

namespace hibiki {

// Appends the fields to the file's Vorbis comment block (made when it has none);
// false when the file is not a FLAC file that libFLAC can rewrite.
bool AddFlacComments(const std::string& path, const std::vector<TTextField>& fields);

// Appends the fields to an Ogg Opus file's comment header, the pages after it
// renumbered; false (the file untouched) when it is not a single-stream Opus
// file laid out as the format asks (the comment header on pages of its own).
bool AddOpusComments(const std::string& path, const std::vector<TTextField>& fields);

}  // namespace hibiki
