// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libsndfile's entry points, bound at run time: only a conversion loads the
// library (and the FLAC, Vorbis, Opus, Ogg, mpg123 and LAME libraries it
// brings); playing, listing and reading song information never do.

#include <sndfile.h>
#include <string>

#include "util/SystemLibrary.h"

// clang-format off
#define HIBIKI_SNDFILE_ENTRIES(X) \
  X(sf_open) \
  X(sf_close) \
  X(sf_format_check) \
  X(sf_strerror) \
  X(sf_command) \
  X(sf_set_string) \
  X(sf_writef_short) \
  X(sf_readf_short)
// clang-format on

namespace hibiki {

struct TSndFileLibrary {
  HIBIKI_SNDFILE_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};

// The library, loaded by the first call; nullptr when it cannot be loaded, and
// then SndFileLibraryError() says why.
const TSndFileLibrary* LoadSndFile();
std::string SndFileLibraryError();

// The loaded library, for code working on a file LoadSndFile() let it open.
const TSndFileLibrary& SndFile();

}  // namespace hibiki
