// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MainFileCtl.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "drivers/DriverContext.h"
#include "drivers/DriverTable.h"
#include "drivers/gFileInfo.h"
#include "engine/output/PlayerWindow.h"
#include "files/Archive.h"
#include "files/ArchiveCache.h"
#include "files/Catalog.h"
#include "files/CurrentFiles.h"
#include "files/FilePaths.h"
#include "files/ListOrder.h"
#include "files/TextRules.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "util/Settings.h"
#include "util/SimpleDialog.h"
#include "util/Texts.h"
#include "util/UiHost.h"
#include "util/VirtualPath.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Turns the current path into list rows, remembers a folder for each drive and fills in missing
// song titles in timer steps. Navigation sets slot 0 of drivePaths_, in most cases the drive's own
// slot too, and then calls RefreshList, which picks a scanner by the form of the path and restarts
// the timer. FillTitles reads a few titles per tick and stores them in the catalog once a pass
// finds none missing. The scanners, the title reader and OpenPath share playlistSongs_, which
// leads from a playlist's row names to the songs behind them.
constexpr size_t kOnlineSlot = 27;
// A slot is one more than the character's place in kDriveAlphabet: letters take 1 to 26, the
// online drive 27 and the digits 28 to 37. These constants have to follow any change to that
// alphabet.
constexpr size_t kFirstDigitSlot = 28;
constexpr size_t kLetterSlots = 26;

// The error_code overload makes a missing or unreadable path count as no folder instead of
// throwing.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A folder the list can show: a folder on disk, an archive, or a folder in
// one, or a playlist.
bool IsListableFolder(const std::string& path) {
  return IsFolder(path) || IsArchiveFolderPath(path) || IsPlaylistFolderPath(path);
}

// The folder of a native file path without its trailing "/" ("/" for the root).
std::string FolderOfFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The song formats in listing order, by the driver that plays them.
std::vector<DriverMode> FormatModes() { return ChosenDriverModes(GlobalSettingsView()); }

std::vector<std::string> ExtensionsOf(DriverMode mode) {
  std::vector<std::string> result;
  const TDriverRow* row = FindDriverRow(mode);
  if (row == nullptr) return result;
  result = row->extensions;
  // A numbered prefix stands for ten extensions: the prefix followed by each digit from 0 to 9.
  if (row->numberedExtensionPrefix != nullptr)
    for (char d = '0'; d <= '9'; ++d)
      result.push_back(row->numberedExtensionPrefix + std::string(1, d));
  return result;
}

}  // namespace

TMainFileCtl::TMainFileCtl(TFileListParts parts)
    : host_(parts.Host),
      files_(parts.Files),
      catalog_(parts.Catalog),
      player_(parts.Player),
      online_(parts.Online),
      converter_(parts.Converter),
      window_(parts.Window),
      archives_(parts.Archives),
      drives_(std::move(parts.Drives)),
      driverAvailable_(DriverLibrariesPresent) {
  if (drives_.empty()) BuildDriveList();
  timer_ = host_.CreateTimer(kFirstTitleIntervalMs, false, [this] { FillTitles(); });
  // Stays off until RefreshList turns it on, since nothing has been listed yet.
  timer_->SetEnabled(false);
}

TMainFileCtl::~TMainFileCtl() = default;

void TMainFileCtl::SetDriverAvailable(std::function<bool(DriverMode)> available) {
  // An empty function would throw when AppendSongRows calls it, so the library check takes its
  // place.
  driverAvailable_ = available ? std::move(available) : DriverLibrariesPresent;
}

void TMainFileCtl::Message(const std::string& text) const {
  host_.ShowMessage(text, kMessageCaption);
}

void TMainFileCtl::ListingFailed(const std::string& text) {
  // The text is kept even when messages are switched off, so that the front end can fetch it
  // through ListingError until the next RefreshList clears it.
  listingError_ = text;
  if (listingErrorsShown_) Message(text);
}

std::string TMainFileCtl::GetTruePathFromVirtualPath(const std::string& path) const {
  if (path.empty()) return {};
  const auto c = static_cast<unsigned char>(path[0]);
  // Paths beginning with "#" or a digit have no place on disk and end in the message with "". For
  // a reserved drive ScanLocalFolder then adds nothing, and the list shows the drive rows alone.
  if (c == '/' || c == '\\' || std::isalpha(c)) return path;
  Message("GetTruePathFromVirtualPath(" + PathToUtf8(path) + ")");
  return {};
}

void TMainFileCtl::BuildDriveList() { drives_ = hibiki::BuildDriveList(); }

void TMainFileCtl::SetCurrentPath(const std::string& path) {
  drivePaths_[0] = WithFolderSeparator(path);
}

void TMainFileCtl::ImportDrivePaths() {
  SetCurrentPath(MainINI.CurrentPath.drv);
  // Slot 0 has a settings field of its own, so slot k pairs with entry k - 1; ExportDrivePaths has
  // to use the same shift.
  for (size_t k = 1; k < kDrivePathSlots; ++k)
    drivePaths_[k] = MainINI.CurrentPath.drvPerDrive[k - 1];
}

void TMainFileCtl::ExportDrivePaths() const {
  MainINI.CurrentPath.drv = drivePaths_[0];
  for (size_t k = 1; k < kDrivePathSlots; ++k)
    MainINI.CurrentPath.drvPerDrive[k - 1] = drivePaths_[k];
}

size_t TMainFileCtl::DriveSlot(const std::string& path) const {
  if (path.empty()) return 0;
  if (path[0] == '/') {
    size_t best = 0, bestLength = 0, local = 0;
    for (const TDriveEntry& d : drives_) {
      if (d.Name.empty() || d.Name[0] != '/') continue;
      ++local;
      const std::string& root = d.Name;
      // The longest matching root wins. With the drives "/" and "/media/usb/", the path
      // "/media/usb/x/" fits both and gets slot 2. The last test lets "/media/usb" match although
      // its closing "/" is missing.
      const bool holds =
          root == "/" || path.compare(0, root.size(), root) == 0 || path + '/' == root;
      // Local drives after the 26th are still counted but get no slot, because the next numbers
      // belong to the online and reserved drives. Their paths fall to a shorter root that fits, or
      // to slot 0.
      if (holds && root.size() >= bestLength && local <= kLetterSlots) {
        best = local;
        bestLength = root.size();
      }
    }
    return best;
  }
  if (path.size() < 3 || path[1] != ':') return 0;
  const auto c = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
  const std::string alphabet = kDriveAlphabet;
  const size_t at = alphabet.find(c);
  return at == std::string::npos ? 0 : at + 1;
}

std::string TMainFileCtl::GetDrivePath(const std::string& path) const {
  const size_t slot = DriveSlot(path);
  if (slot == 0) return path;
  const std::string& remembered = drivePaths_[slot];
  if (remembered.empty()) return path;
  // An online folder cannot be checked on disk, so it is returned as remembered.
  if (slot == kOnlineSlot) return remembered;
  if (slot >= kFirstDigitSlot) return path;  // reserved drives have no folders
  // The folder may be gone by now, or the drive list may have changed so that it belongs to
  // another slot. In either case the path asked for is used instead.
  if (IsListableFolder(remembered) && DriveSlot(remembered) == slot) return remembered;
  return path;
}

void TMainFileCtl::SetDrivePath(const std::string& path) {
  const size_t slot = DriveSlot(path);
  if (slot != 0) drivePaths_[slot] = WithFolderSeparator(path);
}

void TMainFileCtl::RefreshList() {
  // The flag is dropped without storing because callers have already changed the current path:
  // StoreTitles would file the old rows under the new folder.
  catalogDirty_ = false;
  playlistSongs_.clear();
  listingError_.clear();
  if (archives_ != nullptr) archives_->ExpectTitles({}, {});
  std::vector<TFilesItem> rows;
  const std::string current = CurrentPath();
  if (IsOnlinePath(current)) {
    // "#:\a\b\" becomes "a\b". The root needs the length check, since trimming leaves "#:", and
    // substr(3) on two characters throws.
    const std::string folder =
        current.size() > 3 ? CatalogFolderOf(current).substr(3) : std::string();
    if (!online_.ListFolder(folder, rows)) rows.clear();
    for (TFilesItem& row : rows) {
      row.Name = CutCp932(row.Name, kMaxRowTextBytes);
      row.Title = CutCp932(row.Title, kMaxRowTextBytes);
    }
  } else if (IsPlaylistFolderPath(current)) {
    ScanPlaylist(rows);
  } else if (IsArchiveFolderPath(current)) {
    ScanArchiveFolder(rows);
  } else if (!current.empty()) {
    ScanLocalFolder(rows);
  }
  // Drive rows are added even when the scan failed, so there is still a way out of a path that
  // cannot be listed.
  for (const TDriveEntry& d : drives_) rows.push_back({fkDrive, d.Name, d.Description});
  files_.SetNamesCp932(SeparatorOf(current) == '\\');
  files_.Assign(std::move(rows));
  files_.Home();
  // The first tick comes after 16 ms, and FillTitles then changes to 50 ms. The timer is started
  // even when no title is missing, because that tick also stores a record MergeTitles reported as
  // changed.
  timer_->SetInterval(kFirstTitleIntervalMs);
  timer_->SetEnabled(true);
}

void TMainFileCtl::ScanLocalFolder(std::vector<TFilesItem>& rows) {
  const std::string current = CurrentPath();
  const std::string truePath = GetTruePathFromVirtualPath(current);
  if (truePath.empty() || !IsFolder(truePath)) return;
  std::vector<std::string> folders;
  std::error_code ec;
  fs::directory_iterator it(truePath, fs::directory_options::skip_permission_denied, ec);
  // A read error ends the walk, and the folders found so far are still listed. The checks on
  // single entries use their own error code, so one unreadable entry does not end it.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code sec;
    std::string name = it->path().filename().string();
    // An archive and a playlist are shown as folders of their own.
    const bool list = (IsArchiveFile(name) || IsPlaylistFile(name)) && it->is_regular_file(sec);
    if (!list && !it->is_directory(sec)) continue;
    if (name == "System Volume Information" || name == "RECYCLER") continue;
    folders.push_back(std::move(name));
  }
  SortFolderNames(folders);
  // Every folder but the root has a parent to go up to.
  if (current != "/") rows.push_back({fkFolder, "..", ""});
  for (std::string& f : folders) rows.push_back({fkFolder, std::move(f), ""});
  AppendSongRows(rows, nullptr);
}

void TMainFileCtl::ScanArchiveFolder(std::vector<TFilesItem>& rows) {
  const std::string current = CurrentPath();
  const auto split = SplitArchivePath(current);
  // Added before the archive is read, so that a broken archive can still be left through "..".
  rows.push_back({fkFolder, "..", ""});
  TArchiveListing listing;
  std::string error;
  if (!split || !ListArchive({split->Archive, {}}, listing, error)) {
    ListingFailed(error);
    return;
  }
  if (!ArchiveHasFolder(listing, split->Inner)) {
    ListingFailed(TrArgs("フォルダがありません: %1", {current}));
    return;
  }
  if (!listing.Refused.empty()) {
    std::string text = listing.Refused.front();
    if (listing.Refused.size() > 1)
      text += " (+" + std::to_string(listing.Refused.size() - 1) + ")";
    host_.ShowInformation(text);
  }
  std::vector<std::string> folders, files;
  ArchiveFolderEntries(listing, split->Inner, folders, files);
  SortFolderNames(folders);
  for (std::string& f : folders) rows.push_back({fkFolder, std::move(f), ""});
  AppendSongRows(rows, &files);
  // The songs whose titles the reader will read, taken from the archive in one pass.
  if (archives_ != nullptr) {
    // These names start at the archive's root and include the inner folder, whereas the rows hold
    // only the file names.
    std::vector<std::string> untitled;
    for (const TFilesItem& row : rows)
      if (row.Kind == fkFile && row.Title.empty()) untitled.push_back(split->Inner + row.Name);
    archives_->ExpectTitles(split->Archive, untitled);
  }
}

void TMainFileCtl::ScanPlaylist(std::vector<TFilesItem>& rows) {
  const std::string file = CatalogFolderOf(CurrentPath());
  rows.push_back({fkFolder, "..", ""});
  TPlaylist playlist;
  std::string error;
  if (!ReadPlaylist(file, playlist, error)) {
    ListingFailed(error);
    return;
  }
  if (!playlist.Skipped.empty()) {
    std::string text = Tr(std::string(kPlaylistSkippedText)) + playlist.Skipped.front();
    if (playlist.Skipped.size() > 1)
      text += " (+" + std::to_string(playlist.Skipped.size() - 1) + ")";
    host_.ShowInformation(text);
  }
  // Titles come from the playlist's own record, else from the record of the
  // song's folder; the rest are read in the background and kept under the
  // playlist's record.
  std::vector<TCatalogPair> own;
  catalog_.StoredTitles(file, own);
  std::map<std::string, std::vector<TCatalogPair>> folders;
  auto find = [](const std::vector<TCatalogPair>& pairs, const std::string& name) {
    for (const TCatalogPair& p : pairs)
      if (p.Name == name && !p.Title.empty()) return p.Title;
    return std::string();
  };
  const std::string base = ExtractVirtualFilePath(file);
  for (const TPlaylistEntry& entry : playlist.Entries) {
    // Songs beside the playlist or below it are named from there, others in full.
    const bool inside = entry.Path.compare(0, base.size(), base) == 0;
    // For "/m/list.m3u8" the base is "/m/", so "/m/sub/a.mdx" is shown as "sub/a.mdx" and
    // "/x/b.mdx" stays whole.
    const std::string name = inside ? entry.Path.substr(base.size()) : entry.Path;
    // A song listed twice writes the same key with the same path, so both of its rows lead to it.
    playlistSongs_[name] = entry.Path;
    std::string title = find(own, name);
    if (title.empty()) {
      const std::string folder = FolderOfFile(entry.Path);
      auto it = folders.find(folder);
      // Each folder's record is fetched once per listing, however many songs share the folder; an
      // empty result is kept as well.
      if (it == folders.end()) {
        it = folders.emplace(folder, std::vector<TCatalogPair>{}).first;
        catalog_.StoredTitles(folder, it->second);
      }
      title = find(it->second, FileNameOf(entry.Path));
    }
    rows.push_back({fkFile, name, CutCp932(title, kMaxRowTextBytes)});
  }
  if (rows.size() > 1) rows.push_back(rows.front());
}

bool TMainFileCtl::ListingPlaylist() const { return IsPlaylistFolderPath(CurrentPath()); }

std::string TMainFileCtl::RowPath(int32_t row) const {
  const std::string name = files_.GetName(row);
  if (!playlistSongs_.empty()) {
    const auto it = playlistSongs_.find(name);
    if (it != playlistSongs_.end()) return it->second;
  }
  return CurrentPath() + name;
}

std::vector<TPlaylistEntry> TMainFileCtl::ListAsPlaylist() const {
  std::vector<std::pair<std::string, std::string>> songs;
  for (int32_t i = 0; i < files_.RowCount(); ++i)
    if (files_.GetKind(i) == fkFile) songs.emplace_back(RowPath(i), files_.GetRow(i).Title);
  return LocalPlaylistEntries(songs);
}

bool TMainFileCtl::SaveListAsPlaylist(const std::string& path, std::string* saved) {
  const std::vector<TPlaylistEntry> entries = ListAsPlaylist();
  // Checked before anything is written, so an empty list cannot replace an existing playlist.
  if (entries.empty()) {
    Message(kNothingToSaveText);
    return false;
  }
  const std::string target = IsPlaylistFile(path) ? path : path + ".m3u8";
  std::string error;
  if (!SavePlaylist(target, entries, error)) {
    Message(Tr(std::string(kPlaylistSaveFailedText)) + error);
    return false;
  }
  if (saved != nullptr) *saved = target;
  return true;
}

void TMainFileCtl::AppendSongRows(std::vector<TFilesItem>& rows,
                                  const std::vector<std::string>* names) {
  const std::string folder = CatalogFolderOf(CurrentPath());
  // The scan is given neither folder nor extensions; the catalog carries them over from the calls
  // before it. The order therefore has to stand: folder, extensions, scan, merge.
  catalog_.BeginFolder(folder);
  for (DriverMode mode : FormatModes())
    if (driverAvailable_(mode))
      for (const std::string& ext : ExtensionsOf(mode)) catalog_.AddExtension(ext);
  if (names != nullptr)
    catalog_.ScanNames(*names);
  else
    catalog_.ScanFiles();
  if (catalog_.FileCount() == 0) return;
  catalogDirty_ = catalog_.MergeTitles(folder, rows);
  // The first folder row again below the files, so that ".." is near at either end.
  if (rows.front().Kind == fkFolder) {
    const TFilesItem first = rows.front();
    rows.push_back(first);
  }
}

bool TMainFileCtl::TitlesPending() const { return timer_->Enabled(); }

void TMainFileCtl::FillTitles() {
  // The timer is left running, so reading resumes at a later tick once the start of playback is
  // over.
  if (window_ != nullptr && window_->PlayStarting()) return;
  timer_->SetInterval(kTitleIntervalMs);
  if (IsOnlinePath(CurrentPath())) {
    timer_->SetEnabled(false);
    return;
  }
  const int32_t count = files_.RowCount();
  if (count > 0) {
    // Reading begins near what the user sees: with the cursor on row 20 it runs from row 13 to the
    // end, then from 0 to 12.
    const int32_t start = std::max(files_.CursorRow() - kRowsAboveCursor, 0);
    int32_t read = 0;
    // Returns true once the second title of this tick has been read, which ends the tick with the
    // timer still on. Rows that have a title, and rows that are not files, do not count towards
    // the two.
    auto step = [&](int32_t i) {
      const TFilesItem& row = files_.Rows()[static_cast<size_t>(i)];
      if (row.Kind != fkFile || !row.Title.empty()) return false;
      ReadRowTitle(i);
      return ++read == kTitlesPerTick;
    };
    for (int32_t i = start; i < count; ++i)
      if (step(i)) return;
    for (int32_t i = 0; i < start; ++i)
      if (step(i)) return;
  }
  if (catalogDirty_) StoreTitles();
  timer_->SetEnabled(false);
}

void TMainFileCtl::FillAllTitles() {
  // Each step reads two titles, so this many steps always finish the list.
  const int32_t steps = files_.RowCount() / kTitlesPerTick + 2;
  const bool heldOff = window_ != nullptr && window_->PlayStarting();
  for (int32_t i = 0; i < steps && TitlesPending() && !heldOff; ++i) FillTitles();
}

void TMainFileCtl::ReadRowTitle(int32_t i) {
  TFilesItem row = files_.GetRow(i);
  TgFileInfo info;
  info.SetFile(RowPath(i));
  if (archives_ != nullptr)
    archives_->ReadTitles(info);
  else
    info.ReadTitlesCataloged();
  std::string title = info.DisplayTitle();
  // The row must not stay empty: FillTitles picks empty titles, so a song without one would be
  // read again on every pass and the timer would not stop.
  if (title.empty()) title = "[" + row.Name + "]";
  row.Title = CutCp932(title, kMaxRowTextBytes);
  files_.SetRow(i, std::move(row));
  catalogDirty_ = true;
  ++titlesRead_;
}

void TMainFileCtl::StoreTitles() {
  std::vector<TCatalogPair> pairs;
  for (const TFilesItem& row : files_.Rows())
    if (row.Kind == fkFile) pairs.push_back({row.Name, row.Title});
  // For a playlist this key is the path of the playlist file, the same one ScanPlaylist looks up
  // first.
  catalog_.StoreFolder(CatalogFolderOf(CurrentPath()), pairs);
  catalogDirty_ = false;
}

void TMainFileCtl::ChangeDrive(const std::string& name) {
  // Online and reserved drives are not on disk, so only the others are tested as folders.
  if (!IsOnlinePath(name) && !IsReservedDrivePath(name) && !IsFolder(name)) {
    host_.ShowInformation(kNoLogicalDriveText);
    return;
  }
  SetCurrentPath(GetDrivePath(name));
  RefreshList();
}

void TMainFileCtl::EnterFolder(const std::string& name) {
  if (name == "..") {
    GoParentFolder();
    return;
  }
  const std::string current = CurrentPath();
  const char sep = SeparatorOf(current);
  // A folder row names one folder of the current one, nothing else.
  if (name.empty() || name == "." || name.find(sep) != std::string::npos ||
      name.find('/') != std::string::npos)
    return;
  const std::string path = RepairDoubledSeparator(current + name + sep);
  // Only "/" paths can be checked beforehand; an online folder is accepted and its listing reports
  // any failure.
  if (sep == '/' && !IsListableFolder(path)) return;
  SetCurrentPath(path);
  SetDrivePath(path);
  RefreshList();
}

void TMainFileCtl::GoParentFolder() {
  std::string parent, left;
  if (!SplitParent(CurrentPath(), parent, left)) return;
  SetCurrentPath(parent);
  SetDrivePath(parent);
  RefreshList();
  // Going up from "/a/b/" lists "/a/" and looks for the row "b", the folder just left. This has to
  // follow RefreshList, which fills the rows.
  files_.FindByName(left, true, false);
}

std::string TMainFileCtl::RepairDoubledSeparator(std::string path) const {
  const bool driveForm = IsDriveFormPath(path);
  if ((driveForm && path.size() > 3 && path[3] == '\\') ||
      (!driveForm && path.size() > 1 && path[0] == '/' && path[1] == '/')) {
    Message("Hibiki DebugMessage\n" + PathToUtf8(path));
    // "//music/" loses the character at 1, while a drive path loses the one at 3, just after its
    // root. One separator is removed per call.
    path.erase(driveForm ? 3 : 1, 1);
  }
  return path;
}

std::string TMainFileCtl::ResolvePath(const std::string& text) {
  // Text from the first "|" on is ignored; without one, the whole text is used.
  std::string t = TrimBlanks(text.substr(0, text.find('|')));
  if (t.empty()) return {};
  const bool absolute = t[0] == '/' || IsDriveFormPath(t);
  if (!absolute) {
    if (t[0] == '!') t.erase(0, 1);
    t = CurrentPath() + TrimBlanks(t);
  }
  t = RepairDoubledSeparator(TrimBlanks(t));
  if (!t.empty() && t[0] == '/') {
    // Native paths are tidied up: "a/./b", "a/x/../b" and doubled separators.
    const bool folder = t.back() == '/';
    t = fs::path(t).lexically_normal().string();
    if (folder && t.back() != '/') t += '/';
  }
  return t;
}

void TMainFileCtl::OpenPath(const std::string& path, bool forceSelect) {
  // A row of the playlist being listed plays the song of its entry.
  const std::string& current = CurrentPath();
  // This comes before ResolvePath because a playlist's path joined to a row name is no real file:
  // the row "/x/b.mdx" would give "/m/list.m3u8//x/b.mdx", which tidying turns into another path.
  if (!playlistSongs_.empty() && path.size() > current.size() &&
      path.compare(0, current.size(), current) == 0) {
    const auto it = playlistSongs_.find(path.substr(current.size()));
    if (it != playlistSongs_.end()) {
      std::error_code ec;
      if (!fs::exists(it->second, ec) && !IsArchiveMemberPath(it->second)) {
        Message(TrArgs(kFileMissingText, {it->second}));
        return;
      }
      player_.PlayFile(it->second);
      files_.FindByName(it->first, forceSelect, true);
      return;
    }
  }
  const std::string p = ResolvePath(path);
  if (p.empty()) return;
  // A playlist or an archive opened as a file (from the command line, a drop, a
  // typed name) opens as its list; a playlist starts playing its first song.
  if (p[0] == '/' && p.back() != '/' &&
      (IsPlaylistFolderPath(p + "/") || (IsArchiveFile(p) && IsRegularFile(p)))) {
    SetCurrentPath(p);
    SetDrivePath(CurrentPath());
    RefreshList();
    if (!ListingPlaylist()) return;
    for (int32_t i = 0; i < files_.RowCount(); ++i) {
      if (files_.GetKind(i) != fkFile) continue;
      // RefreshList has just filled playlistSongs_, so this inner call finds the name there and
      // goes no deeper. The break keeps it to the first song.
      OpenPath(CurrentPath() + files_.GetName(i), true);
      break;
    }
    return;
  }
  const std::string folder = ExtractVirtualFilePath(p);
  bool changed = false;
  // The list is rebuilt only for another folder, so opening a file in the current one keeps the
  // rows and the titles already read.
  if (!folder.empty() && folder != CurrentPath()) {
    SetCurrentPath(folder);
    SetDrivePath(folder);
    RefreshList();
    changed = true;
  }
  if (p.back() == SeparatorOf(p)) return;
  // A file gone since the list was read (moved, deleted, a medium taken out) is
  // named, and what plays goes on.
  std::error_code ec;
  // Online files and archive members are let through, as neither can be found by looking on disk.
  if (p[0] == '/' && !fs::exists(p, ec) && !IsArchiveMemberPath(p)) {
    Message(TrArgs(kFileMissingText, {p}));
    return;
  }
  player_.PlayFile(p);
  files_.FindByName(ExtractVirtualFileName(p), changed || forceSelect, true);
}

}  // namespace hibiki
