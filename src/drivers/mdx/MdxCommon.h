#pragma once
// What the two MDX drivers share outside their libraries: the PDX name of an MDX
// header, the track names and the driver report.

#include <cstdint>
#include <string>

#include "drivers/DriverMode.h"
#include "drivers/DriverReport.h"
#include "drivers/DriverTable.h"

namespace hibiki {

class TgFileInfo;

// The PDX bank name stored in an MDX header; "" when there is none.
std::string MdxPdxName(const std::string& fileName);
// The PDX name with its extension replaced by ".pdx".
std::string WithPdxExtension(const std::string& name);

// OPM 1..8 for tracks 0..7, ADPCM 1..8 for tracks 8..15.
TChannelName MdxChannelName(int track);

// The PDX bank an MDX adapter found for the playing song.
struct TPdxState {
  bool loaded = false;
  std::string fileName;  // the file found, "" when none
  int64_t fileSize = 0;
};

// The MDX driver report; pdx is null when the adapter is not loaded.
void MdxReport(TDriverReport& report, DriverMode mode, const char* driverLine,
               const TPdxState* pdx, const TgFileInfo* info);

}  // namespace hibiki
