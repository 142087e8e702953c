// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Building blocks of the driver report (the text the about window and
// `hibiki-cli info` show for the current song): CR LF lines, file lines.

#include <cstdint>
#include <string>

namespace hibiki {

struct TDriverReport {
  std::string text;
  void Line(const std::string& s = {}) { text += s + "\r\n"; }
};

// "<label>Size=<n>byte.(<n/1024>kbyte)"
std::string ReportSizeLine(const char* label, int64_t size);
class TgFileInfo;

// "Filename=<name> (<path>)" of the path the song is shown by, and the size
// line of the file the driver opens.
void ReportFileLines(TDriverReport& report, const TgFileInfo* info);

}  // namespace hibiki
