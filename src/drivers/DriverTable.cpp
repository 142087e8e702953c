// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/DriverTable.h"

#include <algorithm>
#include <array>

#include "drivers/PluginFolder.h"
#include "drivers/fmp/FMP.h"
#include "drivers/kagura/Kagura.h"
#include "drivers/mdx/MdxCommon.h"
#include "drivers/mxdrvg/MXDRVg.h"
#include "drivers/pmd/PMD.h"
#include "drivers/spc/SPC.h"
#include "util/FileUtil.h"
#include "util/VirtualPath.h"

namespace hibiki {
namespace {

// Keeps the table of drivers and answers lookups by mode, file extension and group. The table is
// built on first use; byMode then points into the rows vector, so a change to the rows has to be
// followed by Index, as RegisterDriverRow and ResetDriverRows do. Searches by extension walk the
// rows in order and let the settings decide between drivers that share a format. Row pointers
// handed out earlier must not be kept across such a change.
constexpr int32_t kMdxGroup = 0;

// Gives the adapter classes one common function signature, so a row can store its factory without
// naming the class elsewhere.
template <class Adapter>
std::unique_ptr<TDriverAdapter> Create(IDriverContext& context) {
  return std::make_unique<Adapter>(context);
}

std::vector<TDriverRow> BuiltInRows() {
  std::vector<TDriverRow> rows;
  {
    TDriverRow r;
    r.mode = dmKagura;
    r.name = "Kagura";
    r.nativeRate = 62500;
    r.libraryFiles = {TKagura::kLibraryFileName};
    r.extensions = {".mdx"};
    // The MXDRVg row tests the same setting the other way round, so exactly one of the two .mdx
    // drivers is chosen at a time.
    r.chosen = [](const TSettingsView& s) { return !s.MXDRVg.Enabled; };
    r.group = kMdxGroup;
    r.libraryMissingText = "Kagura.soが見つからないか初期化できませんでした。";
    r.notLoadedText = "MXDRVが起動できませんでした。";
    r.create = Create<TKagura>;
    r.channelName = MdxChannelName;
    r.titleFromFirstLine = true;
    r.titleEscapeMode = 1;
    r.aboutPage = "MXDRV";
    r.report = TKagura::Report;
    rows.push_back(std::move(r));
  }
  {
    TDriverRow r;
    r.mode = dmFMP;
    r.name = "FMP";
    r.nativeRate = 55467;
    r.libraryFiles = {TFMP::kLibraryFileName};
    r.extensions = {".opi", ".ovi", ".ozi"};
    r.group = 1;
    r.notLoadedText = "WinFMP.soが組み込まれていません。";
    r.create = Create<TFMP>;
    r.channelName = TFMP::ChannelName;
    r.titleEscapeMode = 2;
    r.titleFromComment = true;
    r.aboutPage = "FMP";
    r.report = TFMP::Report;
    rows.push_back(std::move(r));
  }
  {
    TDriverRow r;
    r.mode = dmPMD;
    r.name = "PMD";
    r.nativeRate = 55467;
    r.libraryFiles = {TPMD::kLibraryFileName};
    // .m26 and .m86 are the names users give songs made for the 26 and 86 boards.
    r.extensions = {".m", ".m2", ".mz", ".m26", ".m86"};
    r.group = 2;
    r.notLoadedText = "PMDWin.soが組み込まれていません。";
    r.create = Create<TPMD>;
    r.channelName = TPMD::ChannelName;
    r.titleEscapeMode = 2;
    r.titleFromComment = true;
    r.aboutPage = "PMD";
    r.report = TPMD::Report;
    rows.push_back(std::move(r));
  }
  {
    TDriverRow r;
    r.mode = dmSPC;
    r.name = "SPC";
    r.nativeRate = TSPC::kNativeRate;
    r.libraryFiles = {TSPC::kLibraryFileName};
    r.extensions = {".spc"};
    // Adds .sp0 to .sp9 to the plain .spc; HandlesExtension does the matching.
    r.numberedExtensionPrefix = ".sp";
    r.group = 3;
    r.notLoadedText = "SNESAPU.soが組み込まれていないか、バージョンが違います。";
    r.create = Create<TSPC>;
    r.channelName = TSPC::ChannelName;
    r.keepsComment = false;
    r.positionInMs = true;
    r.aboutPage = "SPC";
    r.report = TSPC::Report;
    rows.push_back(std::move(r));
  }
  {
    TDriverRow r;
    r.mode = dmMXDRVg;
    r.name = "MXDRVg";
    r.nativeRate = 62500;
    // DriverLibrariesPresent wants both files, so one alone does not make this driver available.
    r.libraryFiles = {TMXDRVg::kLibraryFileName, TMXDRVg::kSoundLibraryFileName};
    r.extensions = {".mdx"};
    r.chosen = [](const TSettingsView& s) { return s.MXDRVg.Enabled; };
    r.group = kMdxGroup;
    r.libraryMissingText = "mxdrv.soが見つからないか初期化できませんでした。";
    r.notLoadedText = "MXDRVが起動できませんでした。";
    r.create = Create<TMXDRVg>;
    r.channelName = MdxChannelName;
    r.titleFromFirstLine = true;
    r.titleEscapeMode = 1;
    r.aboutPage = "MXDRV";
    r.report = TMXDRVg::Report;
    rows.push_back(std::move(r));
  }
  return rows;
}

// The rows, and the row of each mode for lookups from the render thread.
struct Table {
  std::vector<TDriverRow> rows;
  std::array<const TDriverRow*, kMaxDriverModes> byMode{};

  // Clears first, so a mode whose row is gone does not keep an old pointer. A row with a mode out
  // of range stays in rows but cannot be found by mode.
  void Index() {
    byMode.fill(nullptr);
    for (const TDriverRow& row : rows)
      if (row.mode >= 0 && row.mode < kMaxDriverModes) byMode[static_cast<size_t>(row.mode)] = &row;
  }
};

Table& TheTable() {
  static Table table = [] {
    Table t{BuiltInRows(), {}};
    // The pointers stay good when the table is returned, since moving a vector hands over its
    // storage and the rows keep their addresses.
    t.Index();
    return t;
  }();
  return table;
}

std::vector<TDriverRow>& Rows() { return TheTable().rows; }

// Expects ext in lower case with its dot. By the prefix, ".sp3" matches, while ".sp10" is too long
// and ".spx" does not end in a digit.
bool HandlesExtension(const TDriverRow& row, const std::string& ext) {
  if (std::find(row.extensions.begin(), row.extensions.end(), ext) != row.extensions.end())
    return true;
  if (row.numberedExtensionPrefix == nullptr) return false;
  const std::string prefix = row.numberedExtensionPrefix;
  return ext.size() == prefix.size() + 1 && ext.compare(0, prefix.size(), prefix) == 0 &&
         ext.back() >= '0' && ext.back() <= '9';
}

}  // namespace

const std::vector<TDriverRow>& DriverRows() { return Rows(); }

// The range is tested before the cast, as a negative mode would turn into a huge index. Null means
// no row has this mode.
const TDriverRow* FindDriverRow(DriverMode mode) {
  if (mode < 0 || mode >= kMaxDriverModes) return nullptr;
  return TheTable().byMode[static_cast<size_t>(mode)];
}

// A row with a known mode replaces the old one in place; a new mode is inserted and the rows
// sorted by mode, which also sets the order in which DriverModeForFile tries them.
void RegisterDriverRow(TDriverRow row) {
  auto& rows = Rows();
  auto it = std::find_if(rows.begin(), rows.end(),
                         [&](const TDriverRow& r) { return r.mode == row.mode; });
  if (it != rows.end()) {
    *it = std::move(row);
  } else {
    rows.push_back(std::move(row));
    std::sort(rows.begin(), rows.end(),
              [](const TDriverRow& a, const TDriverRow& b) { return a.mode < b.mode; });
  }
  // Growing or sorting the vector moves rows, so the pointers are taken anew.
  TheTable().Index();
}

// Drops registered rows and puts the built-in ones back in their original order.
void ResetDriverRows() {
  Rows() = BuiltInRows();
  TheTable().Index();
}

// 0 stands for a mode without a row, so check it before dividing by the rate.
int32_t NativeRate(DriverMode mode) {
  const TDriverRow* row = FindDriverRow(mode);
  return row != nullptr ? row->nativeRate : 0;
}

bool IsDriverModeValid(DriverMode mode) {
  return mode >= 0 && mode < kMaxDriverModes && FindDriverRow(mode) != nullptr;
}

const char* DriverModeName(DriverMode mode) {
  const TDriverRow* row = FindDriverRow(mode);
  return row != nullptr ? row->name : "none";
}

DriverMode DriverModeForFile(const std::string& path, const TSettingsView& settings) {
  const std::string ext = LowerAscii(ExtractVirtualFileExt(path));
  for (const TDriverRow& row : Rows()) {
    if (!HandlesExtension(row, ext)) continue;
    // A row without a test always qualifies. With MXDRVg enabled, an .mdx file passes over the
    // Kagura row and ends at the MXDRVg one.
    if (row.chosen == nullptr || row.chosen(settings)) return row.mode;
  }
  return dmUnknown;
}

// Gives at most one mode per group, the first chosen row's, placed where the group first appears.
// With the built-in rows and MXDRVg enabled, that mode comes first, ahead of FMP, PMD and SPC,
// although its own row is last. A group with no chosen row adds nothing.
std::vector<DriverMode> ChosenDriverModes(const TSettingsView& settings) {
  std::vector<DriverMode> modes;
  std::vector<int32_t> groups;
  for (const TDriverRow& row : Rows()) {
    if (std::find(groups.begin(), groups.end(), row.group) != groups.end()) continue;
    for (const TDriverRow& r : Rows()) {
      if (r.group != row.group || !(r.chosen == nullptr || r.chosen(settings))) continue;
      groups.push_back(row.group);
      modes.push_back(r.mode);
      break;
    }
  }
  return modes;
}

// A mode without a row belongs to no group, so two unknown modes do not count as the same.
bool SameDriverGroup(DriverMode a, DriverMode b) {
  const TDriverRow* ra = FindDriverRow(a);
  const TDriverRow* rb = FindDriverRow(b);
  return ra != nullptr && rb != nullptr && ra->group == rb->group;
}

// Looks for the files only and loads nothing, so Open can still fail afterwards. A row that names
// no library counts as not present.
bool DriverLibrariesPresent(DriverMode mode) {
  const TDriverRow* row = FindDriverRow(mode);
  if (row == nullptr || row->libraryFiles.empty()) return false;
  for (const std::string& file : row->libraryFiles)
    if (!IsRegularFile(PluginPath(file))) return false;
  return true;
}

}  // namespace hibiki
