// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WAV, FLAC and Ogg Opus files written through libsndfile: 16-bit stereo, the
// tag as the format's own text fields (an INFO list in WAV, Vorbis comments in
// FLAC and Opus), the header completed when the file is closed.

#include <memory>
#include <string>

#include "convert/AudioFormat.h"
#include "convert/PcmWriter.h"

namespace hibiki {

// Opens path (an existing file is replaced) for format at rate; null with the
// reason when it cannot be written. MP3 is not one of its formats.
std::unique_ptr<IPcmWriter> OpenSndFileWriter(TAudioFormat format, const std::string& path,
                                              int rate, const TAudioTags& tags,
                                              std::string& reason);

}  // namespace hibiki
