// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The driver table: one row per driver mode with everything the program knows
// about that driver. The driver layer, file recognition and the front ends look
// drivers up here; nothing else switches over driver modes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/DriverAdapter.h"
#include "drivers/DriverReport.h"
#include "records/DriverMode.h"

namespace hibiki {

class TgFileInfo;

// A track's name on the display: its family ("OPM", "FM", "PCM", ...) and its
// 1-based number within it.
struct TChannelName {
  std::string family;
  int number = 0;
};

struct TDriverRow {
  DriverMode mode = dmUnknown;
  // Name for people ("Kagura", "SPC").
  const char* name = "";
  // Rate at which the driver is asked for PCM.
  int32_t nativeRate = 0;
  // The library files the adapter loads from the plugin folder.
  std::vector<std::string> libraryFiles;
  // Song file extensions (lower case, with the dot) this driver plays.
  std::vector<std::string> extensions;
  // Also plays ".<prefix>0" .. ".<prefix>9" when set (".sp" for ".sp0".."sp9").
  const char* numberedExtensionPrefix = nullptr;
  // Rows sharing an extension: the one whose chooser says yes plays it. Null: always.
  bool (*chosen)(const TSettingsView& settings) = nullptr;
  // Rows of one group share one slot: at most one of them is loaded at a time,
  // and loading the group loads its chosen row.
  int32_t group = 0;
  // Shown when the library cannot be opened (empty: nothing is shown).
  std::string libraryMissingText;
  // Shown by a play request when the driver could not be loaded.
  std::string notLoadedText;
  std::unique_ptr<TDriverAdapter> (*create)(IDriverContext& context) = nullptr;
  // The display name of track 0..15.
  TChannelName (*channelName)(int track) = nullptr;
  // How the title of a song is read and shown: from the file's first line (else
  // through the adapter), whether the adapter's comment is kept, the escape
  // sequences of the title text (0 none, 1 X68000, 2 PC-98) and whether the
  // display shows the comment in place of the title.
  bool titleFromFirstLine = false;
  bool keepsComment = true;
  int32_t titleEscapeMode = 0;
  bool titleFromComment = false;
  // The display's position (TVisual::Position2) counts milliseconds, not ticks.
  bool positionInMs = false;
  // The about window's page of the driver's credits (rows of a group share it).
  const char* aboutPage = "";
  // The driver report of the current song; adapter is null when not loaded.
  void (*report)(TDriverReport& report, DriverMode mode, TDriverAdapter* adapter,
                 const TgFileInfo* info) = nullptr;
};

// Every row, in mode order.
const std::vector<TDriverRow>& DriverRows();
// The row of a mode; null for modes without a driver.
const TDriverRow* FindDriverRow(DriverMode mode);
// Adds a row, or replaces the row of its mode (a stand-in driver in tests).
// Call before the first song is played.
void RegisterDriverRow(TDriverRow row);
// Brings the table back to the built-in rows.
void ResetDriverRows();

// Fixed rate at which a driver is asked for PCM; 0 for modes without a driver.
int32_t NativeRate(DriverMode mode);
bool IsDriverModeValid(DriverMode mode);
// "Kagura", ..., "none".
const char* DriverModeName(DriverMode mode);
// The driver mode that plays a file name, by its extension; dmUnknown for none.
DriverMode DriverModeForFile(const std::string& path, const TSettingsView& settings);
// One mode per group of rows, the one the settings choose, groups in table order.
std::vector<DriverMode> ChosenDriverModes(const TSettingsView& settings);
// Whether two modes share one library slot (the two MDX drivers).
bool SameDriverGroup(DriverMode a, DriverMode b);
// Whether every library of the mode's driver is in the plugin folder.
bool DriverLibrariesPresent(DriverMode mode);

}  // namespace hibiki
