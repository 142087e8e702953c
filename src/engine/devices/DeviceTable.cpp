// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/DeviceTable.h"

#include <algorithm>
#include <cstring>

#include "engine/devices/NullDevice.h"
#include "engine/devices/ProDevice.h"
#include "engine/devices/StreamingDevice.h"

namespace hibiki {
namespace {

// Keeps the list of output devices that the lookups search by kind or by option word. The list is
// built from the built-in rows on first use, and registering or resetting changes that same list
// in place. Lookups return pointers into it, so a found row should not be held across either
// change.
template <class Device>
std::unique_ptr<IOutputDevice> Create(IOutputEngine& engine) {
  return std::make_unique<Device>(engine);
}

std::vector<TOutputDeviceRow> BuiltInRows() {
  return {
      {TNullDevice::kKind, TNullDevice::kName, "null", Create<TNullDevice>, nullptr},
      {TStreamingDevice::kKind, TStreamingDevice::kName, "stream", Create<TStreamingDevice>,
       nullptr},
      {TProDevice::kKind, TProDevice::kName, "pro", Create<TProDevice>, TProDevice::ChooseRate},
  };
}

// A function-local static is ready whenever the first caller comes, even during the start-up of
// other globals.
std::vector<TOutputDeviceRow>& Rows() {
  static std::vector<TOutputDeviceRow> rows = BuiltInRows();
  return rows;
}

}  // namespace

const std::vector<TOutputDeviceRow>& OutputDeviceRows() { return Rows(); }

const TOutputDeviceRow* FindOutputDeviceRow(int32_t kind) {
  for (const TOutputDeviceRow& row : Rows())
    if (row.kind == kind) return &row;
  return nullptr;
}

// The match is exact, including upper and lower case.
const TOutputDeviceRow* FindOutputDeviceByOption(const char* option) {
  for (const TOutputDeviceRow& row : Rows())
    if (std::strcmp(row.option, option) == 0) return &row;
  return nullptr;
}

// A replaced row keeps its place, since its kind is the same. A new kind is sorted in: adding 1 to
// 0, 2, 3 gives 0, 1, 2, 3.
void RegisterOutputDeviceRow(TOutputDeviceRow row) {
  auto& rows = Rows();
  auto it = std::find_if(rows.begin(), rows.end(),
                         [&](const TOutputDeviceRow& r) { return r.kind == row.kind; });
  if (it != rows.end()) {
    *it = row;
  } else {
    rows.push_back(row);
    std::sort(rows.begin(), rows.end(),
              [](const TOutputDeviceRow& a, const TOutputDeviceRow& b) { return a.kind < b.kind; });
  }
}

void ResetOutputDeviceRows() { Rows() = BuiltInRows(); }

}  // namespace hibiki
