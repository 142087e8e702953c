// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "drivers/gFileInfo.h"
#include "files/CatalogFormat.h"
#include "net/NetworkConfig.h"
#include "net/SampleFileList.h"
#include "net/ServiceNames.h"
#include "net/Szip.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"

namespace hibiki {
namespace fs = std::filesystem;
namespace {

// Turns a folder tree of songs into the packed files of a catalog service. Walk first gathers
// folder blocks, song files and sample files in the builder's members; Run then encodes the
// catalog from them, writes it and packs the files one by one. Each target that is written or
// found unchanged is noted in produced_, and the last step removes packed files missing from that
// set. The order therefore matters: gather, write, then clean up. Names are held in code page 932
// for the catalog and in UTF-8 for paths on disk.
constexpr const char* kPdxFolder = "MXDRV_PDX/";
constexpr const char* kPcmFolder = "FMPPMD_PCM/";
// Lower case and without the dot, to match what ExtensionOf returns. PDX is tested apart because
// it goes to a folder of its own.
const std::set<std::string> kPcmExtensions = {"pvi", "ppz", "pzi", "ppc", "pps", "p86"};

struct TFolderBlock {
  // "\" for the root, otherwise the path with a closing backslash, such as "a\b\".
  std::string Key;
  // Name and title of each entry; a subfolder's name ends in a backslash and its title is empty.
  std::vector<TCatalogPair> Pairs;
};

struct TPacked {
  std::string Source;  // file on disk
  std::string Target;  // path below the output folder (UTF-8)
};

// "Song.PVI" gives "pvi"; a name without an extension gives "".
std::string ExtensionOf(const fs::path& p) {
  std::string ext = p.extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  return LowerAscii(ext);
}

// An empty file reads successfully as no bytes; false means it could not be opened or the reading
// broke off.
bool ReadBytes(const fs::path& file, std::vector<uint8_t>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Good for one Run, as the gathered lists are not cleared. It keeps references to the title reader
// and the report, so both must outlive it.
class TBuilder {
 public:
  TBuilder(const fs::path& songs, const fs::path& out, const TTitleReader& titleOf,
           TCatalogBuildReport& report)
      : songs_(songs), out_(out), titleOf_(titleOf), report_(report) {}

  bool Run(std::string& error) {
    // The result is not needed: the root block is stored even when it is empty, so a catalog is
    // written in that case too.
    Walk(songs_, "", "\\");
    std::vector<uint8_t> index = EncodeHeader(kCatalogIndexHeader);
    std::vector<uint8_t> data = EncodeHeader(kCatalogDataHeader);
    for (const TFolderBlock& block : blocks_) {
      // Taken before EncodeBlock appends, so the index record points at the first byte of the
      // block, counted from the start of the data with its header.
      const auto offset = static_cast<int32_t>(data.size());
      if (!EncodeBlock(block.Key, block.Pairs, data)) continue;
      const std::vector<uint8_t> record = EncodeIndexRecord(0, offset, block.Key);
      index.insert(index.end(), record.begin(), record.end());
    }
    report_.Folders = static_cast<int32_t>(blocks_.size());
    TSampleFileList list;
    // The maps are ordered by lower-case name, so the lists do not depend on the folders the files
    // came from.
    for (const auto& [lower, entry] : pdx_) list.Pdx.push_back(entry.first);
    for (const auto& [lower, entry] : pcm_) list.Pcm.push_back(entry.first);
    report_.SampleFiles = static_cast<int32_t>(list.Pdx.size() + list.Pcm.size());

    std::error_code ec;
    fs::create_directories(out_, ec);
    // This test decides, not the error code above, so a folder that already exists is accepted.
    if (!fs::is_directory(out_, ec)) {
      error = "cannot create the output folder " + out_.string();
      return false;
    }
    // The chain stops at the first failure, which leaves failed_ naming the file that could not be
    // written.
    bool ok = WriteIfChanged("catalog.idx.szip", PackSzip(index)) &&
              WriteIfChanged("catalog.dat.szip", PackSzip(data)) &&
              WriteIfChanged("pcmfilelist.dat.szip", PackSzip(EncodeSampleFileList(list)));
    // CatalogDataSize is the size before packing, header included. The two URL values are the same
    // prefixes that the sample files are stored under below.
    const std::string config =
        std::string("Application=Hibiki catalog\nVersion=1.0\nUserAgent=Hibiki\n") +
        "BasePath=\nMXDRV_PDXURL=" + kPdxFolder + "\nFMPPMD_PCMURL=" + kPcmFolder +
        "\nCatalogDataSize=" + std::to_string(data.size()) + "\n";
    ok = ok && WriteIfChanged(TCFG::kFileName, std::vector<uint8_t>(config.begin(), config.end()));
    for (const auto& [lower, entry] : pdx_)
      ok = ok && PackFile(entry.second, kPdxFolder + Cp932ToUtf8(entry.first) + ".szip");
    for (const auto& [lower, entry] : pcm_)
      ok = ok && PackFile(entry.second, kPcmFolder + Cp932ToUtf8(entry.first) + ".szip");
    for (const TPacked& song : songFiles_) ok = ok && PackFile(song.Source, song.Target);
    if (!ok) {
      error = "cannot write " + failed_;
      return false;
    }
    // Runs only after every step succeeded. After a failure produced_ would be incomplete, and
    // files still in use would be taken for stale.
    RemoveStale();
    return true;
  }

 private:
  void Warn(const std::string& text) { report_.Warnings.push_back(text); }

  // The catalog name of a file-system name; "" (with a warning) when it has none.
  std::string CatalogName(const fs::path& path) {
    const std::string name = path.filename().string();
    const std::string cp932 = Utf8ToCp932(name);
    // Converting there and back must give the same name; a character that code page 932 lacks does
    // not survive the trip.
    if (Cp932ToUtf8(cp932) != name) {
      Warn(path.string() + ": the name has characters code page 932 lacks; left out");
      return {};
    }
    // 254 leaves room for the backslash added to a folder name, which keeps it within 255 bytes.
    if (cp932.size() > 254 || !IsPlainServiceName(cp932)) {
      Warn(path.string() + ": the name cannot stand in the catalog; left out");
      return {};
    }
    return cp932;
  }

  // Lists one folder into its block; true when it holds songs (below it too).
  bool Walk(const fs::path& dir, const std::string& rel, const std::string& key) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      entries.push_back(it->path());
    }
    // Directory iteration has no fixed order. Sorting by lower-case name makes the catalog order,
    // and which of two equal sample names wins, depend on the names.
    std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
      return LowerAscii(a.filename().string()) < LowerAscii(b.filename().string());
    });
    TFolderBlock block{key, {}};
    std::vector<TCatalogPair> files;
    for (const fs::path& entry : entries) {
      const std::string fileName = entry.filename().string();
      if (fileName.empty() || fileName[0] == '.') continue;
      std::error_code sec;
      if (fs::is_directory(entry, sec)) {
        if (fs::equivalent(entry, out_, sec)) continue;  // the output inside the songs
        const std::string name = CatalogName(entry);
        if (name.empty()) continue;
        // The root's "\" is dropped from longer keys: folder a gives "a\", and b inside it "a\b\".
        const std::string childKey = (key == "\\" ? std::string() : key) + name + "\\";
        if (childKey.size() > 255) {
          Warn(entry.string() + ": the folder lies too deep for the catalog; left out");
          continue;
        }
        // rel keeps the name as it is on disk, while childKey has the catalog form. The folder is
        // listed only if Walk found songs somewhere in it, and its own block is stored before its
        // parent's.
        if (Walk(entry, rel + fileName + "/", childKey)) block.Pairs.push_back({name + "\\", ""});
        continue;
      }
      if (!fs::is_regular_file(entry, sec)) continue;
      const std::string ext = ExtensionOf(entry);
      const bool song = TgFileInfo::ClassifyExtension(entry.string()) != dmUnknown;
      const bool pdx = ext == "pdx";
      const bool pcm = kPcmExtensions.count(ext) != 0;
      if (!song && !pdx && !pcm) continue;
      const std::string name = CatalogName(entry);
      if (name.empty()) continue;
      // The song test comes first, so a file that counts as both is treated as a song.
      if (song) {
        files.push_back({name, CutCp932(titleOf_ ? titleOf_(entry.string()) : std::string(), 255)});
        songFiles_.push_back({entry.string(), rel + fileName + ".szip"});
        ++report_.Songs;
        continue;
      }
      auto& bank = pdx ? pdx_ : pcm_;
      // Each bank is flat and ignores ASCII case: with x/DRUM.PDX and y/drum.pdx, the first one
      // met stays and the other only causes a warning.
      const auto [it, added] = bank.emplace(LowerAscii(name), std::make_pair(name, entry.string()));
      if (!added)
        Warn(entry.string() + ": a sample file of this name is already in the catalog; left out");
    }
    // Pairs holds only subfolders so far, so they come before the songs.
    block.Pairs.insert(block.Pairs.end(), files.begin(), files.end());
    // A folder with nothing but sample files gets no block, yet its samples stay in the banks.
    if (block.Pairs.empty() && key != "\\") return false;
    blocks_.push_back(std::move(block));
    return true;
  }

  bool WriteIfChanged(const std::string& target, const std::vector<uint8_t>& bytes) {
    // Noted before the comparison, so that an unchanged file counts as produced and is not
    // removed.
    produced_.insert(target);
    const fs::path file = out_ / target;
    std::vector<uint8_t> old;
    if (ReadBytes(file, old) && old == bytes) {
      ++report_.Unchanged;
      return true;
    }
    if (!WriteFileReplacing(file.string(), bytes)) {
      failed_ = file.string();
      return false;
    }
    ++report_.Written;
    return true;
  }

  bool PackFile(const std::string& source, const std::string& target) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(source, bytes)) {
      Warn(source + ": cannot be read; left out");
      // One unreadable source does not stop the build; only a failed write does.
      return true;
    }
    return WriteIfChanged(target, PackSzip(bytes));
  }

  // Packed files that no entry of the catalog names any more.
  void RemoveStale() {
    std::error_code ec;
    // Collected first and removed afterwards, so the folder does not change under the iterator.
    std::vector<fs::path> stale;
    for (fs::recursive_directory_iterator
             it(out_, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
      std::error_code sec;
      // Only .szip files are candidates, so the configuration file and others in the folder stay.
      if (!it->is_regular_file(sec) || it->path().extension() != ".szip") continue;
      // generic_string uses forward slashes, the form in which the targets are stored in
      // produced_.
      const std::string rel = it->path().lexically_relative(out_).generic_string();
      if (produced_.count(rel) == 0) stale.push_back(it->path());
    }
    for (const fs::path& p : stale) {
      std::error_code rec;
      if (fs::remove(p, rec)) ++report_.Removed;
    }
  }

  fs::path songs_;
  fs::path out_;
  const TTitleReader& titleOf_;
  TCatalogBuildReport& report_;
  std::vector<TFolderBlock> blocks_;
  std::vector<TPacked> songFiles_;
  std::map<std::string, std::pair<std::string, std::string>> pdx_;  // lower name -> (name, file)
  std::map<std::string, std::pair<std::string, std::string>> pcm_;
  std::set<std::string> produced_;
  std::string failed_;
};

}  // namespace

bool BuildCatalogService(const std::string& songsFolder, const std::string& outFolder,
                         const TTitleReader& titleOf, TCatalogBuildReport& report,
                         std::string& error) {
  report = TCatalogBuildReport{};
  std::error_code ec;
  // Absolute paths keep the walk and the relative names used for clean-up independent of how the
  // arguments were typed.
  const fs::path songs = fs::absolute(songsFolder, ec).lexically_normal();
  if (ec || !fs::is_directory(songs, ec)) {
    error = "no such folder: " + songsFolder;
    return false;
  }
  const fs::path out = fs::absolute(outFolder, ec).lexically_normal();
  if (ec) {
    error = "bad output folder: " + outFolder;
    return false;
  }
  TBuilder builder(songs, out, titleOf, report);
  return builder.Run(error);
}

}  // namespace hibiki
