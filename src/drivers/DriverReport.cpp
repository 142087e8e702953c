// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/DriverReport.h"

#include <cstdio>

#include "drivers/gFileInfo.h"
#include "util/FileUtil.h"

namespace hibiki {

// Formats the size and file name lines of the driver report; kbytes are rounded down, so 2047
// bytes show as 1.
std::string ReportSizeLine(const char* label, int64_t size) {
  char line[96];
  std::snprintf(line, sizeof line, "%sSize=%lldbyte.(%lldkbyte)", label,
                static_cast<long long>(size), static_cast<long long>(size / 1024));
  return line;
}

// Null info still yields both lines, with empty paths, so the report keeps its shape.
void ReportFileLines(TDriverReport& report, const TgFileInfo* info) {
  const std::string shown = info != nullptr ? info->ShownPath() : std::string();
  report.Line("Filename=" + FileNameOf(shown) + " (" + shown + ")");
  const std::string real = info != nullptr ? info->RealPath() : std::string();
  report.Line(ReportSizeLine("File", GetFileSize(real)));
}

}  // namespace hibiki
