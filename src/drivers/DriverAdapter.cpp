// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/DriverAdapter.h"

#include "drivers/gFileInfo.h"

namespace hibiki {

// Lists the playing song's banks from SongSampleFiles, leaving Found empty because no search
// result is known here; without a loaded song the list is empty.
std::vector<TSongBank> TDriverAdapter::PlayingBanks() {
  const TgFileInfo* info = Context().FileInfo();
  if (info == nullptr || !info->Loaded()) return {};
  std::vector<TSongBank> banks;
  for (TSongSampleFile& file : SongSampleFiles(info->RealPath()))
    banks.push_back({std::move(file.Kind), std::move(file.Name), std::nullopt});
  return banks;
}

}  // namespace hibiki
