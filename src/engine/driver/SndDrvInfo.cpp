// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the driver layer: channel names, the driver report and the credits.
// Each driver's texts come from its row of the driver table.

#include "drivers/DriverTable.h"
#include "drivers/gFileInfo.h"
#include "engine/driver/SndDrv.h"
#include "engine/driver/SndDrvState.h"
#include "engine/output/OutputLockGuard.h"

namespace hibiki {

// Answers questions about a driver by its mode. The driver table's row supplies channel names and
// the report, while the adapter in the mode's slot supplies titles, sample files, banks and
// credits. Functions that use a slot hold the output lock for the whole call, because slots change
// only under it, and an empty slot gives a plain fallback instead of an error. sdReadDriverCredits
// can also open an adapter of its own, which never enters a slot.
TChannelName sdGetChannelName(int track) {
  const TDriverRow* row = FindDriverRow(sdGetDriverMode());
  if (row != nullptr && row->channelName != nullptr) return row->channelName(track);
  // Numbers count from one here: track 0 gives "nil" with 1.
  return {"nil", track + 1};
}

std::string sdGetDriverInfoText() {
  OutputLockGuard lock;
  const DriverMode mode = detail::State().mode;
  TDriverReport report;
  const TDriverRow* row = FindDriverRow(mode);
  if (row != nullptr && row->report != nullptr) {
    // The adapter is null while the driver is not loaded, so a row's report function must accept
    // that.
    row->report(report, mode, detail::AdapterOf(mode), sdFileInfo());
  } else {
    report.Line();
    report.Line("DriverMode:UnknownDriver [.so]");
    report.Line();
  }
  return report.text;
}

bool sdGetAdapterTitle(DriverMode mode, const std::string& path, std::string* title,
                       std::string* comment) {
  OutputLockGuard lock;
  TDriverAdapter* adapter = detail::AdapterOf(mode);
  return adapter != nullptr && adapter->ReadTitle(path, title, comment);
}

std::vector<TSongSampleFile> sdGetSongSampleFiles(DriverMode mode, const std::string& path) {
  OutputLockGuard lock;
  TDriverAdapter* adapter = detail::AdapterOf(mode);
  return adapter != nullptr ? adapter->SongSampleFiles(path) : std::vector<TSongSampleFile>{};
}

std::vector<TSongBank> sdGetPlayingBanks() {
  OutputLockGuard lock;
  TDriverAdapter* adapter = detail::AdapterOf(detail::State().mode);
  return adapter != nullptr ? adapter->PlayingBanks() : std::vector<TSongBank>{};
}

std::string sdGetDriverCredits(DriverMode mode) {
  OutputLockGuard lock;
  if (FindDriverRow(mode) == nullptr) return "Unknown\r\n";
  TDriverAdapter* adapter = detail::AdapterOf(mode);
  return adapter != nullptr ? adapter->GetCredits() : "no driver library";
}

std::string sdReadDriverCredits(DriverMode mode) {
  const TDriverRow* row = FindDriverRow(mode);
  // The slot version covers these cases: "Unknown" without a row, otherwise the slot's credits or
  // its fallback text.
  if (row == nullptr || sdIsDriverLoaded(mode) || row->create == nullptr)
    return sdGetDriverCredits(mode);
  // Outside the output lock, like every load: the reading adapter is nobody's
  // but this function's.
  std::unique_ptr<TDriverAdapter> adapter = row->create(detail::State().context);
  std::string credits =
      adapter->Open(row->nativeRate) ? adapter->GetCredits() : "no driver library";
  // Reached after a failed Open too, so Close must accept an adapter that did not open.
  adapter->Close();
  return credits;
}

}  // namespace hibiki
