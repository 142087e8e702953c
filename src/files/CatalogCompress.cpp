// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CatalogCompress.h"

#include <filesystem>

#include "files/Archive.h"
#include "files/Catalog.h"
#include "files/CatalogFile.h"
#include "files/CatalogFormat.h"
#include "files/Playlist.h"
#include "util/SimpleDialog.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Measures, compacts and sets aside the catalog's index and data files. Open checks that both
// exist and start with the right header, and from that decides whether Optimise and Delete may
// run. Optimise reads the index under an exclusive lock, gathers the blocks worth keeping in
// memory, writes them to ".new" files and swaps these in by renaming; Delete only renames. Neither
// touches the records catalog_ holds in memory, so Close has to follow to reload them.
constexpr int32_t kProgressStep = 16;

// A file shorter than the header fails in ReadAt, so an empty or cut-off file counts as one with a
// wrong header.
bool FileHasHeader(const std::string& path, const char* header) {
  TCatalogFile f;
  std::vector<uint8_t> bytes;
  return f.Open(path, TCatalogFile::Mode::Read) && f.ReadAt(0, HeaderSize(header), bytes) &&
         HasHeader(bytes.data(), bytes.size(), header);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// The block of a record as raw bytes (size field to terminator, and its gain
// slots) when it is complete; folderOut receives its folder string.
bool ReadRawBlock(const TCatalogFile& data, int32_t offset, std::vector<uint8_t>& raw,
                  std::string& folderOut) {
  // ReadCatalogBlock parses the whole block, a stricter test than BlockComplete, which looks only
  // at the size field and the terminator.
  TCatalogBlock block;
  if (!ReadCatalogBlock(data, offset, raw, block)) return false;
  folderOut = block.Folder;
  return true;
}

// The block's terminator is in place: the int32 at offset + size reads 0.
bool BlockComplete(const TCatalogFile& data, int64_t fileSize, int32_t offset) {
  // The smallest block is 8 bytes, a size field and a terminator, and none can start inside the
  // file header.
  if (offset < static_cast<int64_t>(HeaderSize(kCatalogDataHeader)) ||
      int64_t{offset} + 8 > fileSize)
    return false;
  std::vector<uint8_t> bytes;
  if (!data.ReadAt(offset, 4, bytes)) return false;
  TByteReader r(bytes.data(), bytes.size());
  int32_t size = 0;
  r.ReadInt(size);
  // The size counts from the block's own start, its 4-byte field included. With offset 100 and
  // size 40 the terminator fills bytes 140 to 143, so the file must hold at least 144 bytes. The
  // 64-bit sum keeps a damaged, huge size from overflowing.
  if (size < 4 || offset + static_cast<int64_t>(size) + 4 > fileSize) return false;
  if (!data.ReadAt(int64_t{offset} + size, 4, bytes)) return false;
  TByteReader t(bytes.data(), bytes.size());
  int32_t terminator = -1;
  return t.ReadInt(terminator) && terminator == 0;
}

// Moves path to its backup name, replacing an older backup.
bool SetAside(const std::string& path, const std::string& backup) {
  // Only the rename decides the result: it overwrites ec, so having no older backup to remove is
  // no failure.
  std::error_code ec;
  fs::remove(backup, ec);
  fs::rename(path, backup, ec);
  return !ec;
}

}  // namespace

// The division drops the remainder: 1023 bytes give "0kb" and 2047 give "1kb".
std::string CatalogSizeText(int64_t bytes) { return std::to_string(bytes / 1024) + "kb"; }

TCatalogCompress::TCatalogCompress(TCatalog& catalog, IUiHost& host)
    : catalog_(catalog), host_(host) {
  SetFolderExists(nullptr);
}

void TCatalogCompress::SetFolderExists(FolderExists exists) {
  // An empty function selects the default, so folderExists_ can be called without a check.
  folderExists_ = exists ? std::move(exists) : [](const std::string& folder) {
    std::error_code ec;
    // Archives and playlists are listed, and keep their titles, like folders.
    return fs::is_directory(folder, ec) || IsArchiveFolderPath(folder + "/") ||
           IsPlaylistFolderPath(folder + "/");
  };
}

void TCatalogCompress::Message(const char* text) const { host_.ShowMessage(text, kMessageCaption); }

bool TCatalogCompress::ComputeStatistics(const std::string& indexFile, const std::string& dataFile,
                                         TCatalogStatistics& stats) const {
  stats = TCatalogStatistics{};
  TCatalogFile index, data;
  if (!index.Open(indexFile, TCatalogFile::Mode::Read) ||
      !data.Open(dataFile, TCatalogFile::Mode::Read))
    return false;
  std::vector<uint8_t> bytes;
  if (!index.ReadAll(bytes)) return false;
  const TIndexContents contents = ParseIndex(bytes.data(), bytes.size());
  if (!contents.HeaderOk || !FileHasHeader(dataFile, kCatalogDataHeader)) return false;
  stats.IndexFileSize = index.Size();
  stats.DataFileSize = data.Size();
  const int64_t dataSize = stats.DataFileSize;
  for (const TCatalogIndex& item : contents.Items) {
    ++stats.Total;
    // The cheap flag is tested first and the data file is read last, only for records that passed
    // the other two tests.
    const bool valid = !item.Invalid() && folderExists_(item.Folder) &&
                       BlockComplete(data, dataSize, item.DataOffset);
    ++(valid ? stats.Valid : stats.Invalid);
    if (stats.Total % kProgressStep == 0) Report(item.IndexOffset, stats.IndexFileSize);
  }
  Report(0, stats.IndexFileSize);
  return true;
}

void TCatalogCompress::Open() {
  optimiseEnabled_ = deleteEnabled_ = true;
  before_.reset();
  after_.reset();
  const std::string indexFile = catalog_.IndexFileName();
  const std::string dataFile = catalog_.DataFileName();
  if (!Exists(indexFile) || !Exists(dataFile)) {
    Message(kMissingText);
    optimiseEnabled_ = deleteEnabled_ = false;
    return;
  }
  bool headersOk = true;
  // Both headers are checked before returning, so two bad ones give two messages. A bad header
  // blocks only Optimise; Delete stays enabled as the way to start afresh.
  if (!FileHasHeader(indexFile, kCatalogIndexHeader)) {
    Message(kIndexHeaderText);
    optimiseEnabled_ = false;
    headersOk = false;
  }
  if (!FileHasHeader(dataFile, kCatalogDataHeader)) {
    Message(kDataHeaderText);
    optimiseEnabled_ = false;
    headersOk = false;
  }
  if (!headersOk) return;
  TCatalogStatistics stats;
  // On failure before_ stays empty, which tells the window that there are no figures to show.
  if (!ComputeStatistics(indexFile, dataFile, stats)) return;
  before_ = stats;
  if (stats.Invalid == 0) Message(kNothingToDoText);
}

bool TCatalogCompress::Optimise() {
  if (!optimiseEnabled_) return false;
  const std::string indexFile = catalog_.IndexFileName();
  const std::string dataFile = catalog_.DataFileName();
  // The suffix is appended, not swapped for the extension: catalog.idx and catalog.dat share a
  // stem and would both become catalog.new.
  const std::string newIndex = indexFile + ".new";
  const std::string newData = dataFile + ".new";
  // Also runs before the new files exist; removing a missing file is harmless here.
  auto fail = [&] {
    std::error_code ec;
    fs::remove(newIndex, ec);
    fs::remove(newData, ec);
    Message(kOptimiseFailedText);
    return false;
  };

  TCatalogFile index, data;
  // The lock is taken before the index is read and held until after the renames, so others that
  // lock this file cannot change it between the copy and the swap.
  if (!index.Open(indexFile, TCatalogFile::Mode::ReadWrite) || !index.Lock(true) ||
      !data.Open(dataFile, TCatalogFile::Mode::Read))
    return fail();
  std::vector<uint8_t> bytes;
  if (!index.ReadAll(bytes)) return fail();
  const TIndexContents contents = ParseIndex(bytes.data(), bytes.size());
  if (!contents.HeaderOk || !FileHasHeader(dataFile, kCatalogDataHeader)) return fail();

  // The fresh files are written in full beside the old ones before anything is
  // renamed, so a failure half-way leaves the catalog as it was.
  std::vector<uint8_t> outIndex = EncodeHeader(kCatalogIndexHeader);
  std::vector<uint8_t> outData = EncodeHeader(kCatalogDataHeader);
  int32_t count = 0;
  for (const TCatalogIndex& item : contents.Items) {
    if (++count % kProgressStep == 0) Report(item.IndexOffset, static_cast<int64_t>(bytes.size()));
    if (item.Invalid() || !folderExists_(item.Folder)) continue;
    std::vector<uint8_t> raw;
    std::string folder;
    // The block must name the same folder as its index record; otherwise the offset points at some
    // other folder's block and the record is dropped.
    if (!ReadRawBlock(data, item.DataOffset, raw, folder) || folder != item.Folder) continue;
    // Offsets in the index are int32, so copying stops before the data would outgrow that range.
    if (outData.size() + raw.size() > static_cast<size_t>(INT32_MAX)) break;
    // The size of outData before the append is the block's new offset: if one block lands at 500
    // and takes 300 bytes, the next gets 800. Record and block must therefore be added in the same
    // pass. Index order is kept, so a folder's last record stays its last.
    const std::vector<uint8_t> record =
        EncodeIndexRecord(item.Key, static_cast<int32_t>(outData.size()), item.Folder);
    outIndex.insert(outIndex.end(), record.begin(), record.end());
    outData.insert(outData.end(), raw.begin(), raw.end());
  }
  Report(0, static_cast<int64_t>(bytes.size()));
  {
    TCatalogFile ni, nd;
    // Opening does not empty an existing file, so Truncate clears what an interrupted run may have
    // left. Sync comes before the renames so that the final names never point at contents not yet
    // flushed.
    if (!ni.Open(newIndex, TCatalogFile::Mode::CreateReadWrite) || !ni.Truncate(0) ||
        !ni.WriteAt(0, outIndex) || !ni.Sync() ||
        !nd.Open(newData, TCatalogFile::Mode::CreateReadWrite) || !nd.Truncate(0) ||
        !nd.WriteAt(0, outData) || !nd.Sync())
      return fail();
  }
  data.Close();
  if (!SetAside(indexFile, ChangeExtension(indexFile, kIndexBackupExtension)) ||
      !SetAside(dataFile, ChangeExtension(dataFile, kDataBackupExtension)))
    return fail();
  std::error_code ec;
  fs::rename(newIndex, indexFile, ec);
  if (!ec) fs::rename(newData, dataFile, ec);
  if (ec) return fail();
  index.Close();

  // Opens the files again by name and so measures the new ones. If that fails, after_ is left as
  // it was and the optimisation still counts as done.
  TCatalogStatistics stats;
  if (ComputeStatistics(indexFile, dataFile, stats)) after_ = stats;
  Message(kOptimisedText);
  return true;
}

bool TCatalogCompress::Delete() {
  if (!deleteEnabled_) return false;
  if (host_.AskConfirmation(kAskDeleteText, kMessageCaption, false) != Confirm::Yes) return false;
  const std::string indexFile = catalog_.IndexFileName();
  const std::string dataFile = catalog_.DataFileName();
  // Renamed, not erased: what is lost is an older backup of the same name. A file that is missing
  // is skipped.
  if (Exists(indexFile)) SetAside(indexFile, ChangeExtension(indexFile, kIndexBackupExtension));
  if (Exists(dataFile)) SetAside(dataFile, ChangeExtension(dataFile, kDataBackupExtension));
  Message(kDeletedText);
  return true;
}

// After Optimise the blocks lie at other offsets, so the records loaded earlier no longer fit the
// data file.
void TCatalogCompress::Close() { catalog_.LoadIndex(); }

// Replaces what follows the last dot: catalog.idx becomes catalog.idxbak.
std::string TCatalogCompress::ChangeExtension(const std::string& path, const char* extension) {
  return fs::path(path).replace_extension(extension).string();
}

}  // namespace hibiki
