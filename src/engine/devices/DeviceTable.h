// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device table: one row per output device kind, shaped like the driver
// table. The output engine, the driver layer and the front ends find devices
// here; nothing else switches over device kinds. Adding a device kind: one
// class behind IOutputDevice (engine/output/OutputDevice.h) and one row.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/output/OutputDevice.h"

namespace hibiki {

// Device kinds of the settings ([SystemConfig] UseDSound).
inline constexpr int32_t kDeviceNull = 0;
inline constexpr int32_t kDeviceStream = 2;
inline constexpr int32_t kDevicePro = 3;

struct TOutputDeviceRow {
  int32_t kind = kDeviceNull;
  // The name shown to the user ("PortAudio").
  const char* name = "";
  // The word that names it on the command line ("stream").
  const char* option = "";
  std::unique_ptr<IOutputDevice> (*create)(IOutputEngine& engine) = nullptr;
  // The rate the device will play for a rate asked for, with the device's own
  // message when it differs; null: any rate.
  int32_t (*chooseRate)(int32_t rate) = nullptr;
};

// Every row, in kind order.
const std::vector<TOutputDeviceRow>& OutputDeviceRows();
// The row of a kind; null for kinds without a device.
const TOutputDeviceRow* FindOutputDeviceRow(int32_t kind);
// The row a command-line word names; null for none.
const TOutputDeviceRow* FindOutputDeviceByOption(const char* option);
// Adds a row, or replaces the row of its kind (a stand-in device in tests).
void RegisterOutputDeviceRow(TOutputDeviceRow row);
// Brings the table back to the built-in rows.
void ResetOutputDeviceRows();

}  // namespace hibiki
