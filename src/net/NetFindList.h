// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search list of the online search window: every entry of the online
// catalog as (folder key, name, normalised title), kept in "catalog.seek" in
// the cache folder:
//   int32 LE count, then count x (folder key, name, title), 1-byte-length strings.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hibiki {

class TNetworkCatalog;

struct TFindData {
  std::string Folder;  // "a\b\", "\" for the root
  std::string Name;    // a file name, or a sub-folder name ending with "\"
  std::string Title;   // normalised
};

// Progress text of a long step, shown at most every 100 ms by the caller's clock.
using TFindListProgress =
    std::function<void(const std::string& text, int32_t position, int32_t maximum)>;

// Every pair of every block of the catalog, records in file order; entries whose
// folder key or name the service should not have sent are left out.
std::vector<TFindData> BuildFindList(const TNetworkCatalog& catalog,
                                     const TFindListProgress& progress);
// False when the file cannot be written (nothing is left of it then).
bool SaveFindList(const std::string& fileName, const std::vector<TFindData>& items,
                  const TFindListProgress& progress);
// False for a missing or damaged file (items empty then).
bool LoadFindList(const std::string& fileName, std::vector<TFindData>& items,
                  const TFindListProgress& progress);

}  // namespace hibiki
