// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two MDX drivers share outside their libraries: the PDX name of an MDX
// header, the track names and the driver report.

#include <cstdint>
#include <string>
#include <vector>

#include "drivers/DriverReport.h"
#include "drivers/DriverTable.h"
#include "records/DriverMode.h"

namespace hibiki {

class TgFileInfo;
class IDriverContext;

// The first bytes of an MDX song as far as its header can reach (64 KB); for a
// file packed whole with LZX, those of the unpacked song. Empty when unreadable.
std::vector<uint8_t> MdxHeaderBytes(const std::string& fileName);
// The song's title line: the header bytes before the first line break.
std::string MdxTitleLine(const std::string& fileName);
// The PDX bank name stored in an MDX header; "" when there is none.
std::string MdxPdxName(const std::string& fileName);
// The file names the PDX bank of an MDX song is looked for under: the header's
// name with ".pdx", then with its file name cut to 8 characters (when shorter).
std::vector<std::string> MdxPdxFileNames(const std::string& mdxPath);
// The PDX name with its extension replaced by ".pdx".
std::string WithPdxExtension(const std::string& name);

// The PDX bank of an MDX song by the candidate rules of both MDX drivers: the
// online catalog's PDX folder (songs of the catalog), the song's folder, the
// PDXFilePath folder, each with the full base name before the one cut to 8
// characters. The header's name is looked up only inside those folders
// (samplefile::FindInFolder: X68000 sub-folders below them, never above).
// "" when none exists; then "NotFound <name>.pdx" is shown unless the bank is
// the default "bos".
std::string FindMdxPdxFile(IDriverContext& context, const std::string& mdxPath);

// OPM 1..8 for tracks 0..7, ADPCM 1..8 for tracks 8..15.
TChannelName MdxChannelName(int track);

// The PDX bank an MDX adapter found for the playing song.
struct TPdxState {
  bool loaded = false;
  std::string fileName;  // the file found, "" when none
  int64_t fileSize = 0;
};

// The PDX bank of the playing song, when its header names one.
std::vector<TSongBank> MdxPlayingBanks(const TgFileInfo* info, const TPdxState& pdx);

// The MDX driver report; pdx is null when the adapter is not loaded.
void MdxReport(TDriverReport& report, DriverMode mode, const char* driverLine, const TPdxState* pdx,
               const TgFileInfo* info);

}  // namespace hibiki
