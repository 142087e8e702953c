// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Catalog.h"

#include <algorithm>

#include <filesystem>
#include <limits>
#include <unordered_map>

#include "files/CatalogFile.h"
#include "files/ListOrder.h"
#include "files/TextRules.h"
#include "util/Drives.h"
#include "util/FileUtil.h"
#include "util/ProgramFolders.h"
#include "util/Settings.h"
#include "util/SimpleDialog.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Keeps the titles and gains of songs by folder in two files: a data file of blocks and an index
// whose records point at them. A listing calls LoadIndex, BeginFolder, AddExtension, ScanFiles or
// ScanNames and then MergeTitles, in that order, because they pass items_, extensions_ and names_
// along. StoreFolder appends a new block and then its record, and the last record of a folder
// counts. StoreGain overwrites a gain in place where the block has slots and otherwise goes
// through StoreFolder. Records are matched by folder name and a key, by default the volume's
// serial number, or 0 for a relative path or a drive that gives no information.
int32_t VolumeKey(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return 0;
  const TDriveInfo info = ReadDriveInfo(folder);
  return info.Valid ? static_cast<int32_t>(info.SerialNumber) : 0;
}

// The extension of a file name: the text after its last ".", lower-cased.
std::string ExtensionOf(const std::string& name) {
  // "a.tar.GZ" gives "gz"; a name without a dot, or with nothing after its last one, gives "" and
  // is passed over by ScanNames.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  return LowerAscii(name.substr(dot + 1));
}

bool HeaderMatches(const TCatalogFile& file, const char* header) {
  std::vector<uint8_t> bytes;
  return file.ReadAt(0, HeaderSize(header), bytes) && HasHeader(bytes.data(), bytes.size(), header);
}

// An empty file, or one whose header was cut short when it was created.
bool HeaderMissing(const TCatalogFile& file, const char* header) {
  // A negative size is a failure to read it, not an empty file, so it must not lead to a new
  // header being written.
  const int64_t size = file.Size();
  std::vector<uint8_t> bytes;
  return size >= 0 && size < static_cast<int64_t>(HeaderSize(header)) &&
         file.ReadAt(0, static_cast<size_t>(size), bytes) &&
         IsTornHeader(bytes.data(), bytes.size(), header);
}

// Writes the file's header when it has none yet; false when an existing header is
// wrong or cannot be written.
bool PrepareHeader(TCatalogFile& file, const char* header, bool& headerBad) {
  // False with headerBad unset means the size, truncation, write or sync failed; callers show the
  // damage message only when headerBad is set.
  headerBad = false;
  if (file.Size() < 0) return false;
  if (HeaderMissing(file, header)) {
    const std::vector<uint8_t> bytes = EncodeHeader(header);
    // The torn bytes are cut off first, so the header is written into an empty file.
    return file.Truncate(0) && file.WriteAt(0, bytes) && file.Sync();
  }
  headerBad = !HeaderMatches(file, header);
  return !headerBad;
}

}  // namespace

std::string CatalogFolderSetting() {
  const std::string& folder = MainINI.SystemConfig.CatalogFilePath;
  if (!folder.empty()) return folder;
  const std::string cache = CacheFolder();
  // Without a setting and a cache folder the result is "", which StoreFolder reports as a folder
  // that cannot be created.
  return cache.empty() ? std::string() : cache + "Catalog";
}

TCatalog::TCatalog(IUiHost& host) : host_(host), keyOf_(VolumeKey) {}

void TCatalog::Init(const std::string& catalogFolder) {
  // items_ is not touched here, so LoadIndex has to follow before anything is looked up in the new
  // folder.
  folder_ = catalogFolder;
  listedFolder_.clear();
  extensions_.clear();
  names_.clear();
}

std::string TCatalog::IndexFileName() const { return WithSeparator(folder_) + kIndexFileName; }

std::string TCatalog::DataFileName() const { return WithSeparator(folder_) + kDataFileName; }

std::string TCatalog::WithSeparator(const std::string& folder) {
  // An empty folder stays empty; adding the separator would turn it into the root folder.
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + '/';
}

void TCatalog::Message(const char* text) const { host_.ShowMessage(text, kMessageCaption); }

void TCatalog::DamageMessage(const char* text) const {
  host_.ShowCatalogDamaged(text, kMessageCaption, folder_);
}

void TCatalog::SetKeyFunction(std::function<int32_t(const std::string&)> keyOf) {
  // An empty function brings back the default. Keys are stored in the index, so records written
  // under a function that gave other keys are no longer found.
  keyOf_ = keyOf ? std::move(keyOf) : VolumeKey;
}

int32_t TCatalog::KeyOf(const std::string& folder) const { return keyOf_(folder); }

void TCatalog::LoadIndex() {
  items_.clear();
  TCatalogFile file;
  if (!file.Open(IndexFileName(), TCatalogFile::Mode::Read)) return;
  std::vector<uint8_t> bytes;
  // A file that is absent, unreadable or cut off within its header leaves items_ empty without a
  // message; only a wrong header is reported as damage.
  if (!file.ReadAll(bytes) || IsTornHeader(bytes.data(), bytes.size(), kCatalogIndexHeader)) return;
  TIndexContents contents = ParseIndex(bytes.data(), bytes.size());
  if (!contents.HeaderOk) {
    DamageMessage(kIndexHeaderBadText);
    return;
  }
  items_ = std::move(contents.Items);
  int32_t invalid = 0;
  for (const TCatalogIndex& item : items_) invalid += item.Invalid() ? 1 : 0;
  if (invalid >= kAdviceInvalidCount) Message(kOptimiseAdviceText);
}

int32_t TCatalog::FindFolder(const std::string& folder) const {
  const int32_t key = KeyOf(folder);
  // 0 stands for "not found", which works because StoreFolder refuses to put a block at offset 0.
  int32_t offset = 0;
  // The loop runs to the end on purpose: with records at 40 and 900 for one folder, the later 900
  // wins. Records marked invalid no longer match, as the first character of their folder was
  // replaced.
  for (const TCatalogIndex& item : items_)
    if (item.Key == key && item.Folder == folder) offset = item.DataOffset;
  return offset;
}

// Empties the extensions too, so AddExtension has to be called after this and before the scan.
void TCatalog::BeginFolder(const std::string& folder) {
  listedFolder_ = folder;
  extensions_.clear();
  names_.clear();
}

void TCatalog::AddExtension(const std::string& extension) {
  std::string e = extension;
  // ".MDX" and "mdx" both end up as "mdx", the form ExtensionOf returns, so the scan can compare
  // them directly.
  if (!e.empty() && e[0] == '.') e.erase(0, 1);
  if (!e.empty()) extensions_.push_back(LowerAscii(e));
}

void TCatalog::ScanFiles() {
  std::vector<std::string> names;
  if (!extensions_.empty() && !listedFolder_.empty()) {
    std::error_code ec;
    fs::directory_iterator it(listedFolder_, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::error_code sec;
      // An entry whose kind cannot be read counts as a file, as is_directory returns false on an
      // error.
      if (!it->is_directory(sec)) names.push_back(it->path().filename().string());
    }
  }
  ScanNames(names);
}

void TCatalog::ScanNames(const std::vector<std::string>& names) {
  // Cleared before the early return, so that names of an earlier scan do not stay when there is
  // nothing to look for.
  names_.clear();
  if (extensions_.empty() || listedFolder_.empty()) return;
  for (const std::string& name : names) {
    const std::string ext = ExtensionOf(name);
    if (ext.empty()) continue;
    if (std::find(extensions_.begin(), extensions_.end(), ext) != extensions_.end())
      names_.push_back(name);
  }
  SortFileNames(names_);
}

bool TCatalog::ReadStoredBlock(const std::string& folder, TCatalogBlock& block, int32_t& offset,
                               bool& headerBad) const {
  headerBad = false;
  // Looks in items_ and not on disk, so the caller decides how fresh the index is; StoreGain and
  // StoreFolder reload it under the lock first.
  offset = FindFolder(folder);
  if (offset == 0) return false;
  TCatalogFile data;
  if (!data.Open(DataFileName(), TCatalogFile::Mode::Read) ||
      HeaderMissing(data, kCatalogDataHeader))
    return false;
  if (!HeaderMatches(data, kCatalogDataHeader)) {
    headerBad = true;
    return false;
  }
  std::vector<uint8_t> raw;
  // The folder name inside the block is compared as well, so a record that points at another
  // folder's block gives nothing instead of foreign titles.
  return ReadCatalogBlock(data, offset, raw, block) && block.Folder == folder;
}

bool TCatalog::ReadStoredPairs(const std::string& folder, std::vector<TCatalogPair>& pairs,
                               bool& headerBad) const {
  TCatalogBlock block;
  int32_t offset = 0;
  if (!ReadStoredBlock(folder, block, offset, headerBad)) return false;
  pairs = std::move(block.Pairs);
  return true;
}

std::optional<TSongGain> TCatalog::StoredGain(const std::string& folder,
                                              const std::string& name) const {
  TCatalogBlock block;
  int32_t offset = 0;
  bool headerBad = false;
  if (!ReadStoredBlock(folder, block, offset, headerBad)) return std::nullopt;
  // A song that is not in the block and one stored without a gain both give no value.
  for (const TCatalogPair& pair : block.Pairs)
    if (pair.Name == name) return pair.Gain;
  return std::nullopt;
}

bool TCatalog::StoreGain(const std::string& folder, const std::string& name,
                         const std::string& title, const TSongGain& gain) {
  if (name.empty() || name.size() > kMaxCatalogString) return false;
  // Declared outside the braces because it outlives them: the index object ends there, before the
  // last StoreFolder call opens and locks the index again.
  std::vector<TCatalogPair> pairs;
  {
    // The index is locked as a store locks it, so the block found is the folder's last.
    TCatalogFile index;
    // Without an index there is no earlier block to merge with, so the song goes alone to
    // StoreFolder, which creates the files.
    if (!index.Open(IndexFileName(), TCatalogFile::Mode::ReadWrite) || !index.Lock(true)) {
      pairs.push_back({name, title, gain});
      return StoreFolder(folder, pairs);
    }
    std::vector<uint8_t> indexBytes;
    if (!index.ReadAll(indexBytes)) return false;
    TIndexContents contents = ParseIndex(indexBytes.data(), indexBytes.size());
    if (!contents.HeaderOk) return false;
    // ReadStoredBlock searches items_, which may be older than the file if another program has
    // stored since.
    items_ = std::move(contents.Items);
    TCatalogBlock block;
    int32_t offset = 0;
    bool headerBad = false;
    if (ReadStoredBlock(folder, block, offset, headerBad)) {
      pairs = std::move(block.Pairs);
      for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].Name != name) continue;
        if (block.HasGainSlots) {
          // A slot of its own: written in place, nothing appended.
          TCatalogFile data;
          // The position i is that of the pair in the stored block, so pairs must keep its order
          // up to here. A block at 900 whose slot lies 120 bytes in is written at 1020.
          const std::vector<uint8_t> slot = EncodeGainSlot(gain);
          return data.Open(DataFileName(), TCatalogFile::Mode::ReadWrite) &&
                 data.WriteAt(offset + static_cast<int64_t>(block.GainSlotOffset(i)), slot) &&
                 data.Sync();
        }
        // This block has no slots, so the gain is set in memory and the whole folder is written
        // again below.
        pairs[i].Gain = gain;
        break;
      }
    } else if (headerBad) {
      return false;
    }
  }
  // A new block with slots for every song: the folder's titles as they were and
  // this song's gain (the song itself added when the folder lacks it).
  const bool listed = std::any_of(pairs.begin(), pairs.end(),
                                  [&](const TCatalogPair& p) { return p.Name == name; });
  if (!listed) pairs.push_back({name, title, gain});
  return StoreFolder(folder, pairs);
}

// Returns true when the stored block holds a title for which names_ has no free place, such as
// that of a deleted file. A new file without a stored title does not count.
bool TCatalog::MergeTitles(const std::string& folder, std::vector<TFilesItem>& rows) {
  std::vector<std::string> titles(names_.size());
  std::vector<bool> titled(names_.size(), false);
  bool dirty = false;
  std::vector<TCatalogPair> pairs;
  bool headerBad = false;
  if (ReadStoredPairs(folder, pairs, headerBad)) {
    std::unordered_map<std::string, std::vector<size_t>> byName;
    byName.reserve(names_.size());
    // Positions are kept as a list because a name may occur twice; each stored pair then takes the
    // next position still without a title.
    for (size_t i = 0; i < names_.size(); ++i) byName[names_[i]].push_back(i);
    for (TCatalogPair& pair : pairs) {
      if (pair.Name.empty()) continue;
      // A stored song without a title shows as "[a.mdx]", while a file the catalog does not know
      // keeps an empty text.
      if (pair.Title.empty()) pair.Title = "[" + pair.Name + "]";
      bool placed = false;
      if (auto found = byName.find(pair.Name); found != byName.end()) {
        for (size_t i : found->second) {
          if (titled[i]) continue;
          titles[i] = std::move(pair.Title);
          titled[i] = true;
          placed = true;
          break;
        }
      }
      if (!placed) dirty = true;
    }
  } else if (headerBad) {
    DamageMessage(kDataHeaderBadText);
  }
  rows.reserve(rows.size() + names_.size());
  for (size_t i = 0; i < names_.size(); ++i)
    rows.push_back(TFilesItem{fkFile, names_[i], CutCp932(titles[i], kMaxRowTextBytes)});
  return dirty;
}

bool TCatalog::StoreFolder(const std::string& folder, const std::vector<TCatalogPair>& pairs) {
  // A folder name that starts with the invalid mark is refused, since its record would read as one
  // already given up.
  if (folder.empty() || folder.size() > kMaxCatalogString || folder[0] == kInvalidFolderMark)
    return false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // The outcome is judged here rather than by the error code above, so a folder that already
  // exists passes.
  if (folder_.empty() || !fs::is_directory(folder_, ec)) {
    Message(kCannotCreateText);
    return false;
  }
  const int32_t key = KeyOf(folder);

  TCatalogFile index;
  // The lock is taken before the index is read and kept until the return. The data file has none
  // of its own, so this one also guards the end of the data between reading its size and writing
  // there.
  if (!index.Open(IndexFileName(), TCatalogFile::Mode::CreateReadWrite) || !index.Lock(true))
    return false;
  bool headerBad = false;
  if (!PrepareHeader(index, kCatalogIndexHeader, headerBad)) {
    if (headerBad) DamageMessage(kIndexHeaderBadStoreText);
    return false;
  }
  // What is on disk now is the truth (another program may have stored meanwhile).
  std::vector<uint8_t> indexBytes;
  if (!index.ReadAll(indexBytes)) return false;
  TIndexContents contents = ParseIndex(indexBytes.data(), indexBytes.size());
  if (!contents.HeaderOk) return false;

  TCatalogFile data;
  if (!data.Open(DataFileName(), TCatalogFile::Mode::CreateReadWrite)) return false;
  if (!PrepareHeader(data, kCatalogDataHeader, headerBad)) {
    if (headerBad) DamageMessage(kDataHeaderBadText);
    return false;
  }

  // The gains measured for the folder's songs stay with them.
  std::unordered_map<std::string, TSongGain> gains;
  {
    // Copied, not moved, because contents.Items is needed again after the new record is written.
    items_ = contents.Items;
    TCatalogBlock previous;
    int32_t previousOffset = 0;
    bool previousBad = false;
    if (ReadStoredBlock(folder, previous, previousOffset, previousBad)) {
      for (const TCatalogPair& p : previous.Pairs)
        if (p.Gain) gains[p.Name] = *p.Gain;
    }
  }
  std::vector<TCatalogPair> stored;
  stored.reserve(pairs.size());
  for (const TCatalogPair& p : pairs) {
    // A name that cannot be stored costs only its own song; the others are still written.
    if (p.Name.empty() || p.Name.size() > kMaxCatalogString) continue;
    std::optional<TSongGain> gain = p.Gain;
    // A gain handed in wins over the stored one, which fills in only where the caller has none.
    if (auto kept = gains.find(p.Name); !gain && kept != gains.end()) gain = kept->second;
    stored.push_back({p.Name, CutCp932(TrimBlanks(p.Title), kMaxCatalogString), gain});
  }
  std::vector<uint8_t> block;
  if (!EncodeBlock(folder, stored, block)) return false;
  const int64_t dataOffset = data.Size();
  const int64_t indexEnd = static_cast<int64_t>(contents.WholeLength);
  constexpr int64_t kMaxOffset = std::numeric_limits<int32_t>::max();
  // Offsets are stored as signed 32-bit numbers, so nothing may pass 2,147,483,647: a block of
  // 1,000 bytes at 2,147,483,000 is refused. This comes before the first write, so a refusal
  // leaves the existing blocks and records as they were.
  if (dataOffset <= 0 || dataOffset + static_cast<int64_t>(block.size()) > kMaxOffset ||
      indexEnd + 8 + 256 > kMaxOffset)
    return false;

  // 1. The block, complete, on the medium.
  if (!data.WriteAt(dataOffset, block) || !data.Sync()) {
    // The index has not been changed yet, so cutting the partial block off leaves the folder with
    // its former titles.
    data.Truncate(dataOffset);
    return false;
  }
  // 2. The record pointing at it; a torn record left by a crash is cut off first.
  if (indexEnd < index.Size() && !index.Truncate(indexEnd)) return false;
  const std::vector<uint8_t> record =
      EncodeIndexRecord(key, static_cast<int32_t>(dataOffset), folder);
  if (!index.WriteAt(indexEnd, record) || !index.Sync()) {
    // Takes back a partial record, so the folder's older record stays the last one.
    index.Truncate(indexEnd);
    return false;
  }
  // 3. The older records of the folder, marked invalid in place (the last record
  // of a folder wins a lookup, so a crash before this step loses nothing).
  items_ = std::move(contents.Items);
  const uint8_t mark = static_cast<uint8_t>(kInvalidFolderMark);
  for (TCatalogIndex& item : items_) {
    if (item.Key != key || item.Folder != folder) continue;
    // Only one byte changes, so the length of the record and the place of those after it stay the
    // same. The copy in memory is marked only when the write succeeded, which keeps both alike.
    if (index.WriteAt(static_cast<int64_t>(item.IndexOffset) + 9, &mark, 1))
      item.Folder[0] = kInvalidFolderMark;
  }
  // The result is not needed: old records that stay unmarked lose to the newer one in FindFolder.
  index.Sync();
  // Added after the loop, which would otherwise mark the new record as well. With it in items_, a
  // lookup finds the new block without another LoadIndex.
  items_.push_back({static_cast<int32_t>(indexEnd), key, static_cast<int32_t>(dataOffset), folder});
  return true;
}

}  // namespace hibiki
