// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Network.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "drivers/gFileInfo.h"
#include "drivers/mdx/MdxCommon.h"
#include "engine/driver/SndDrv.h"
#include "net/ServiceNames.h"
#include "net/Szip.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "util/Settings.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {
namespace fs = std::filesystem;
namespace {

// Brings the online client to its ready state and serves folder rows, titles and songs from it.
// EnsureReady is the gate: it parses the service address, fills cfg_ from the configuration, then
// catalog_ and samples_ from the cache or the service, and ListFolder, GetOnlineTitle and
// FetchSong go through it first. Apart from the configuration, files come in through DownloadFile,
// and all transfers share socket_, whose result is that of the latest one. Startup has to run
// before any of this, because it sets cacheFolder_ and hooks the client into the file information.
constexpr const char* kCatalogMessageCaption = "Hibiki";
// Used when the buffer setting is 0; other values are passed on as set.
constexpr int32_t kSmallestBufferSize = 256;

// An existing empty file gives true with no bytes; false means it could not be opened or read.
bool ReadBytes(const std::string& fileName, std::vector<uint8_t>& bytes) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A folder of that name does not count, and an error while looking counts as absent.
bool Exists(const std::string& fileName) {
  std::error_code ec;
  return fs::is_regular_file(fileName, ec);
}

// A missing file is no error, and a failed removal passes silently.
void Remove(const std::string& fileName) {
  std::error_code ec;
  fs::remove(fileName, ec);
}

// A name as it may stand in a log line: printable ASCII kept, other bytes as \xHH.
std::string Printable(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // Plain char may be signed; as unsigned, byte 0x83 gives the indexes 8 and 3 and is written
    // "\x83".
    const auto c = static_cast<unsigned char>(ch);
    // The backslash is escaped too, because it opens the escapes: "a\b" becomes "a\x5Cb". A line
    // feed becomes "\x0A", so a name stays on its log line.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The format word of the captions and information lines.
const char* SongKind(DriverMode mode) {
  switch (mode) {
    case dmKagura:
    case dmMXDRVg: return "MDX";
    case dmFMP: return "FMP";
    case dmPMD: return "PMD";
    case dmSPC: return "SPC";
    // Null makes FetchSong refuse the mode before it contacts the service.
    default: return nullptr;
  }
}

std::string DownloadCaption(const std::string& kind) {
  return "ネットワーク" + kind + "ファイルをダウンロードしています…";
}
std::string FailureText(const std::string& kind) { return kind + "ダウンロード失敗"; }

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TNetwork::TNetwork(IUiHost& host) : host_(host), catalog_(host) {}

TNetwork::~TNetwork() {
  // The callbacks installed by Startup capture this, so they must be gone before the object is.
  // Working on a copy of the current services leaves the other members as they are.
  TgFileInfoServices services = FileInfoServices();
  services.OnlineSongFolder = nullptr;
  services.OnlinePdxFolder = nullptr;
  services.OnlineSampleFolder = nullptr;
  services.CatalogTitle = nullptr;
  SetFileInfoServices(std::move(services));
}

void TNetwork::Startup(const std::string& cacheBase, const std::string& logFolder,
                       const std::string& configFolder) {
  // No separator is put in between, so cacheBase must end with one.
  cacheFolder_ = cacheBase + kCacheFolderName + "/";
  socket_.Startup(logFolder, configFolder, MainINI.SystemConfig.SoundlakeTimeoutSec, nullptr);
  catalog_.Init(cacheFolder_);
  ready_ = false;
  TgFileInfoServices services = FileInfoServices();
  // The folders are worked out at each call, not stored as text here.
  services.OnlineSongFolder = [this] { return SongFolder(); };
  services.OnlinePdxFolder = [this] { return PdxFolder(); };
  services.OnlineSampleFolder = [this] { return PcmFolder(); };
  services.CatalogTitle = [this](const std::string& folder, const std::string& name) {
    std::string key = folder;
    // Catalog keys end with "\": "a\b" becomes "a\b\", and an empty folder becomes "\", the root.
    // The title is passed on without normalising.
    if (!key.empty() && key.back() != '\\') key += '\\';
    return GetOnlineTitle(key.empty() ? "\\" : key, name, false);
  };
  SetFileInfoServices(std::move(services));
}

void TNetwork::Message(const std::string& text) const { host_.ShowMessage(text, kCaption); }

void TNetwork::LogRefused(const std::string& what, const std::string& name) const {
  socket_.AppendToLogFile(
      {"Refused:" + TransferTimeStamp(), "Refused[" + what + "]:" + Printable(name)});
}

// Called before the transfers, so changed limits take effect without a restart.
void TNetwork::ApplyTransferSettings() {
  socket_.SetTimeoutSec(MainINI.SystemConfig.SoundlakeTimeoutSec);
  // Megabytes to bytes. The cast comes before the shift because 4096 MB is already 4294967296
  // bytes, too much for 32 bits.
  socket_.SetMaxBodyBytes(static_cast<int64_t>(MainINI.SystemConfig.SoundlakeMaxFileSizeMB) << 20);
}

// Needs cfg_ filled, which is why DownloadConfig builds its own request from the service address.
TNeedFile TNetwork::RequestFor(const std::string& path) const {
  TNeedFile request;
  request.Host = cfg_.Host;
  request.Port = cfg_.Port;
  const int32_t buffer = MainINI.SystemConfig.SoundlakeBufferSize;
  request.BufferSize = buffer == 0 ? kSmallestBufferSize : buffer;
  request.URL = path;
  request.UserAgent = cfg_.ExtendedUserAgent;
  return request;
}

bool TNetwork::EnsureReady() {
  // Readiness belongs to one address; while the setting is unchanged, nothing is fetched again.
  if (ready_ && readyService_ == MainINI.SystemConfig.SoundlakeServiceURL) return true;
  // Dropped before the steps, so each early return below leaves the client not ready and the next
  // call starts over.
  ready_ = false;
  TServiceAddress service;
  if (!ParseServiceAddress(MainINI.SystemConfig.SoundlakeServiceURL, service)) {
    Message(kNoServiceText);
    return false;
  }
  ApplyTransferSettings();
  if (!DownloadConfig(service)) {
    Message(kConfigFailedText);
    return false;
  }
  if (!PrepareCatalog()) {
    Message(kCatalogFailedText);
    return false;
  }
  ready_ = true;
  readyService_ = MainINI.SystemConfig.SoundlakeServiceURL;
  return true;
}

bool TNetwork::DownloadConfig(const TServiceAddress& service) {
  // The requests from RequestFor carry host and port but not this choice; it is made only here.
  socket_.SetSecure(service.Secure);
  TNeedFile request;
  request.Host = service.Host;
  request.Port = service.Port;
  const int32_t buffer = MainINI.SystemConfig.SoundlakeBufferSize;
  request.BufferSize = buffer == 0 ? kSmallestBufferSize : buffer;
  // The configuration is requested under its plain name and read straight from the body, without
  // the ".szip" unpacking of DownloadFile.
  request.URL = EscapeConfigPath(service.Folder) + TCFG::kFileName;
  request.UserAgent = TCFG::kFirstUserAgent;
  socket_.SetRequest(request);
  socket_.Execute(kConfigCaption);
  if (socket_.Result() != kTransferOk) return false;
  const std::vector<uint8_t>& body = socket_.Body();
  const std::string text(body.begin(), body.end());
  return ParseNetworkConfig(text, service, MXDRVgINI.Enabled, cfg_);
}

// The cache holds the files of one service: another address starts it afresh,
// so that no catalog or sample file of one service is taken for another's.
void TNetwork::ForgetOtherService() {
  const std::string marker = cacheFolder_ + kServiceFileName;
  const std::string address = MainINI.SystemConfig.SoundlakeServiceURL;
  std::ifstream in(marker, std::ios::binary);
  std::string cached;
  // With no marker file the text stays empty; the Exists test below tells that from a marker with
  // an empty line.
  std::getline(in, cached);
  in.close();
  if (Exists(marker) && cached == address) return;
  std::error_code ec;
  // Named one by one, so anything else in the cache folder stays. remove_all takes files and whole
  // folders alike.
  for (const char* name :
       {TCatalog::kIndexFileName, TCatalog::kDataFileName, TSampleFileList::kFileName,
        kSeekFileName, kSongFolderName, kPdxFolderName, kPcmFolderName})
    fs::remove_all(cacheFolder_ + name, ec);
  fs::create_directories(cacheFolder_, ec);
  // Written last: if the clearing is cut short, the old address still stands there and the next
  // call clears again. The line feed is what getline strips when reading.
  std::ofstream(marker, std::ios::binary | std::ios::trunc) << address << '\n';
}

bool TNetwork::PrepareCatalog() {
  // Must come before the size and existence tests, or files of another service could pass them.
  ForgetOtherService();
  catalog_.Init(cacheFolder_);
  const std::string index = catalog_.IndexFileName();
  const std::string data = catalog_.DataFileName();
  const std::string list = cacheFolder_ + TSampleFileList::kFileName;
  const std::string seek = SeekFileName();
  // The configuration gives the size the catalog data should have; another size means the cached
  // copy is out of date. The files go together, since the index and the search list belong to that
  // data.
  if (Exists(data) && GetFileSize(data) != cfg_.CatalogDataSize) {
    Message(kCacheUpdatedText);
    for (const std::string& f : {index, data, seek, list}) Remove(f);
  }
  // Too short for even the four count bytes a search list starts with.
  if (Exists(seek) && GetFileSize(seek) <= 1) Remove(seek);
  // All three are needed. If only the sample list is missing, the index and the data are fetched
  // again as well, so the set comes from one round.
  if (Exists(index) && Exists(data) && Exists(list)) {
    catalog_.LoadIndex();
    LoadSampleFiles();
    return true;
  }
  std::error_code ec;
  fs::create_directories(cacheFolder_, ec);
  for (const std::string& f : {index, data, seek, list}) Remove(f);
  const std::string base = EscapeConfigPath(cfg_.BasePath);
  if (!DownloadFile(base + TCatalog::kIndexFileName, index, kIndexCaption)) return false;
  if (!DownloadFile(base + TCatalog::kDataFileName, data, kDataCaption)) return false;
  if (!DownloadFile(base + TSampleFileList::kFileName, list, kListCaption)) return false;
  catalog_.LoadIndex();
  LoadSampleFiles();
  return true;
}

void TNetwork::LoadSampleFiles() {
  std::vector<uint8_t> bytes;
  const std::string list = cacheFolder_ + TSampleFileList::kFileName;
  if (!ReadBytes(list, bytes) || !ParseSampleFileList(bytes, samples_)) {
    // A damaged list does not stop the client: with an empty one FetchSong finds no sample entries
    // and fetches the song alone.
    samples_ = TSampleFileList{};
    LogRefused("pcmfilelist.dat", "damaged list");
  }
}

bool TNetwork::DownloadFile(const std::string& requestPath, const std::string& file,
                            const std::string& caption) {
  ApplyTransferSettings();
  // The suffix belongs to the request only; file receives the unpacked content. requestPath must
  // already be escaped.
  socket_.SetRequest(RequestFor(requestPath + ".szip"));
  socket_.Execute(caption);
  if (socket_.Result() != kTransferOk) return false;
  // The transfer's size limit is handed to the unpacking too.
  const TUnpackResult unpacked = UnpackSzipToFile(socket_.Body(), socket_.MaxBodyBytes(), file);
  // Here LastResult still says kTransferOk, so FetchSample takes a failed unpacking as a failure
  // and not as a missing file.
  if (unpacked != kUnpackOk) {
    Message(Tr(std::string(kUnpackFailedText)) + std::to_string(unpacked));
    return false;
  }
  return true;
}

bool TNetwork::ListFolder(const std::string& folder, std::vector<TFilesItem>& rows) {
  return ListFolder(folder, rows, true);
}

bool TNetwork::ListFolder(const std::string& folder, std::vector<TFilesItem>& rows,
                          bool normalise) {
  if (!EnsureReady()) return false;
  if (!folder.empty()) {
    rows.push_back({fkFolder, "..", ""});
    RowsOfKey(folder + "\\", rows, normalise);
    // The ".." row is repeated at the end: "..", then the entries, then "..". This needs rows to
    // be empty on entry, as front() must be the row added above.
    const TFilesItem first = rows.front();
    rows.push_back(first);
    return true;
  }
  RowsOfKey("\\", rows, normalise);
  // Runs from the last row to the first; testing before the decrement keeps the unsigned index
  // from wrapping, also with no rows. Only the last match is removed.
  for (size_t i = rows.size(); i-- > 0;) {
    if (Contains(rows[i].Name, kExtraLinkName) || Contains(rows[i].Title, kExtraLinkName)) {
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  return true;
}

void TNetwork::RowsOfKey(const std::string& key, std::vector<TFilesItem>& rows, bool normalise) {
  if (!IsServiceFolderKey(key)) {
    LogRefused("folder key", key);
    return;
  }
  TCatalogBlock block;
  bool headerBad = false;
  if (!catalog_.ReadFolder(key, block, headerBad)) {
    // A folder that is not in the catalog simply adds no rows; only a bad data header is shown.
    if (headerBad) host_.ShowMessage(TNetworkCatalog::kDataHeaderBadText, kCatalogMessageCaption);
    return;
  }
  for (const TCatalogPair& pair : block.Pairs) {
    // back() below needs at least one character.
    if (pair.Name.empty()) continue;
    const bool isFolder = pair.Name.back() == '\\';
    const std::string name = isFolder ? pair.Name.substr(0, pair.Name.size() - 1) : pair.Name;
    // A refused entry is logged and left out, and the others in the block still appear.
    if (!IsPlainServiceName(name)) {
      LogRefused(isFolder ? "folder name" : "file name", pair.Name);
      continue;
    }
    if (isFolder)
      rows.push_back({fkFolder, name, ""});
    else
      rows.push_back({fkFile, name, normalise ? NormalizeTitle(pair.Title) : pair.Title});
  }
}

std::string TNetwork::GetOnlineTitle(const std::string& key, const std::string& name,
                                     bool normalise) {
  // May download the configuration and the catalog first, and show a message if that fails.
  if (!EnsureReady()) return {};
  TCatalogBlock block;
  bool headerBad = false;
  if (!catalog_.ReadFolder(key, block, headerBad)) {
    if (headerBad) host_.ShowMessage(TNetworkCatalog::kDataHeaderBadText, kCatalogMessageCaption);
    return {};
  }
  for (const TCatalogPair& pair : block.Pairs) {
    if (pair.Name.empty()) continue;
    const bool isFile = pair.Name.back() != '\\';
    // With an empty name the first file wins and sub-folders are passed over. Otherwise the bytes
    // must match exactly, so a sub-folder is found only by its name with the closing "\".
    if ((name.empty() && isFile) || pair.Name == name)
      return normalise ? NormalizeTitle(pair.Title) : pair.Title;
  }
  return {};
}

bool TNetwork::FetchSong(const TgFileInfo& info, DriverMode mode) {
  const char* kind = SongKind(mode);
  if (kind == nullptr) {
    host_.ShowInformation(kBadDriverModeText);
    return false;
  }
  if (!EnsureReady()) return false;
  const std::string& path = info.VirtualPath();
  // Takes off "#:\": "#:\a\b.mdx" gives "a\b.mdx". A path of three characters or fewer gives an
  // empty song path for the test below.
  const std::string song = path.size() > 3 ? path.substr(3) : std::string();
  if (!IsServiceSongPath(song)) {
    LogRefused("song path", song);
    host_.ShowInformation(FailureText(kind));
    return false;
  }
  const std::string file = info.DownloadPath();
  // Removed first, so a failed download cannot leave an earlier copy to be played.
  Remove(file);
  if (!DownloadFile(EscapeConfigPath(cfg_.BasePath) + EscapeServicePath(song), file,
                    DownloadCaption(kind))) {
    host_.ShowInformation(FailureText(kind));
    return false;
  }
  if (mode == dmKagura || mode == dmMXDRVg) {
    // Read from the downloaded file, so this has to follow the download.
    std::string base = MdxPdxName(file);
    const auto dot = base.find_last_of('.');
    const auto slash = base.find_last_of("/\\");
    // Only a dot after the last separator starts an extension: "drums.pdx" becomes "drums", while
    // "a.b/c" stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.erase(dot);
    if (base.empty()) return true;
    std::string entry = TSampleFileList::Find(samples_.Pdx, base + ".pdx");
    // Second try with the first eight characters: "longname01" looks for "longname.pdx".
    if (entry.empty()) entry = TSampleFileList::Find(samples_.Pdx, base.substr(0, 8) + ".pdx");
    // A PDX that the service does not list is no failure; the song counts as fetched.
    return entry.empty() || FetchSample("PDX", entry, PdxFolder(), cfg_.MXDRV_PDXURL);
  }
  // Unlisted samples are passed over, and the first one that fails ends the loop.
  for (const TSongSampleFile& sample : sdGetSongSampleFiles(mode, file)) {
    const std::string entry = TSampleFileList::Find(samples_.Pcm, sample.Name);
    if (!entry.empty() && !FetchSample(sample.Kind, entry, PcmFolder(), cfg_.FMPPMD_PCMURL))
      return false;
  }
  return true;
}

bool TNetwork::FetchSample(const std::string& kind, const std::string& entry,
                           const std::string& folder, const std::string& urlFolder) {
  if (!IsPlainServiceName(entry)) {
    LogRefused(kind + " name", entry);
    return true;  // skipped: the song plays without it
  }
  const std::string file = folder + entry;
  // A copy in any letter case is enough. Unlike the song, a sample already in the cache is not
  // fetched again.
  if (!FindFileIgnoringCase(file).empty()) return true;
  if (DownloadFile(EscapeConfigPath(cfg_.BasePath + urlFolder) + EscapeServicePath(entry), file,
                   DownloadCaption(kind)))
    return true;
  // Refers to the download just above, so no other transfer may come between them. A sample the
  // service does not have leaves the song playable.
  if (LastResult() == kTransferNotFound) return true;
  host_.ShowInformation(FailureText(kind));
  return false;
}

}  // namespace hibiki
