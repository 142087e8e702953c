// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds the files of an online catalog service from a folder of songs:
//
//   soundlake213.cfg                 the configuration (plain text)
//   catalog.idx.szip, catalog.dat.szip   the catalog: one block per folder, keys
//                                    "\" (root) and "a\b\", titles read by the
//                                    player's own title reading
//   pcmfilelist.dat.szip             the PDX and FMP/PMD sample files
//   <folder>/<song>.szip             every song, at its path below the root
//   MXDRV_PDX/<name>.szip            every PDX file
//   FMPPMD_PCM/<name>.szip           every PVI, PPZ, PZI, PPC, PPS and P86 file
//
// Names are code page 932 inside the catalog and UTF-8 on disk and in request
// paths. A file is written only when its bytes change, and packed files of songs
// that are gone are removed, so running it again updates only what changed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hibiki {

struct TCatalogBuildReport {
  int32_t Songs = 0;
  int32_t Folders = 0;
  int32_t SampleFiles = 0;
  int32_t Written = 0;
  int32_t Unchanged = 0;
  int32_t Removed = 0;
  std::vector<std::string> Warnings;  // names left out and why (UTF-8)
};

// Title of a song file (raw, code page 932); "" when it has none.
using TTitleReader = std::function<std::string(const std::string& path)>;

// False (with the reason in error) when the songs folder cannot be read or the
// output cannot be written.
bool BuildCatalogService(const std::string& songsFolder, const std::string& outFolder,
                         const TTitleReader& titleOf, TCatalogBuildReport& report,
                         std::string& error);

}  // namespace hibiki
