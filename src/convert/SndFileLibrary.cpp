// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/SndFileLibrary.h"

#include <cstdlib>

namespace hibiki {
namespace {

// Loads libsndfile once, on first use, into a static that the functions below share, so a failed
// load is remembered and not tried again. LoadSndFile reports failure as null, while SndFile
// aborts.
const TLoadedLibrary<TSndFileLibrary>& Loaded() {
  static const auto loaded = LoadSystemLibrary<TSndFileLibrary>(
      HIBIKI_SONAME_SNDFILE, [](SystemLibrary& lib, TSndFileLibrary& t) {
        return HIBIKI_SNDFILE_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
      });
  return loaded;
}

}  // namespace

const TSndFileLibrary* LoadSndFile() { return Loaded().Get(); }

std::string SndFileLibraryError() { return Loaded().Error(); }

const TSndFileLibrary& SndFile() {
  const TSndFileLibrary* library = LoadSndFile();
  if (library == nullptr) std::abort();  // only reached with a file open
  return *library;
}

}  // namespace hibiki
