// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/mdx/MdxCommon.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "drivers/DriverContext.h"
#include "drivers/gFileInfo.h"
#include "lzx/Lzx.h"
#include "samplefile/SampleFile.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "util/UiHost.h"

namespace hibiki {

namespace {

// How far the header of an MDX song can reach: its body starts below 64 KB.
constexpr size_t kMaxHeaderBytes = 65536;
// Songs and banks larger than this are not read at all.
constexpr uintmax_t kMaxSongFileBytes = 16u << 20;

// Up to `limit` bytes from the start of a file.
std::vector<uint8_t> ReadHead(const std::string& fileName, size_t limit) {
  std::vector<uint8_t> bytes;
  std::ifstream in(fileName, std::ios::binary);
  // A file that cannot be opened gives the same empty result as an empty file.
  if (!in) return bytes;
  // No more room than the file fills: a buffer zeroed to the limit would be
  // paid for page by page.
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(fileName, ec);
  // The comparison is made in uintmax_t, so a huge size is not cut before it is compared. A
  // 5000-byte file read with a limit of 65536 gets a 5000-byte buffer; if the size is unknown, the
  // limit stays as given.
  if (!ec) limit = static_cast<size_t>(std::min<uintmax_t>(limit, size));
  bytes.resize(limit);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
  // Keeps just the bytes that were really read, so a short read leaves no zeroed tail that could
  // pass for file content.
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  return bytes;
}

}  // namespace

std::vector<uint8_t> MdxHeaderBytes(const std::string& fileName) {
  std::vector<uint8_t> head = ReadHead(fileName, kMaxHeaderBytes);
  if (!lzx::IsLzx(head, 0)) return head;
  // A whole file packed with LZX: its header is that of the unpacked song.
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(fileName, ec);
  // The packed data is needed whole to unpack it, so the size is checked before the second read.
  // The same 16 MB limit is handed to Unpack to bound its output.
  if (ec || size > kMaxSongFileBytes) return {};
  const std::vector<uint8_t> packed = ReadHead(fileName, static_cast<size_t>(size));
  std::vector<uint8_t> unpacked;
  if (lzx::Unpack(packed, 0, kMaxSongFileBytes, unpacked) != lzx::LzxResult::Ok) return {};
  // Cuts the unpacked song to the length a plain one would give, so callers see the same bound
  // either way.
  if (unpacked.size() > kMaxHeaderBytes) unpacked.resize(kMaxHeaderBytes);
  return unpacked;
}

std::string MdxTitleLine(const std::string& fileName) {
  const std::vector<uint8_t> head = MdxHeaderBytes(fileName);
  // Without a line break the search ends at head.end() and the whole head becomes the title. The
  // bytes are returned as stored, without text conversion.
  const auto end =
      std::find_if(head.begin(), head.end(), [](uint8_t c) { return c == '\r' || c == '\n'; });
  return std::string(head.begin(), end);
}

// Skips forward to the bytes 0D 0A 1A that close the title, then collects the name up to its zero
// byte. An empty result means that the marker or the zero byte was not reached, or that the name
// is too long.
std::string MdxPdxName(const std::string& fileName) {
  const std::vector<uint8_t> head = MdxHeaderBytes(fileName);
  // Every byte examined must be followed by another byte of the file.
  size_t at = 0;
  auto next = [&](char& c) {
    if (at + 1 >= head.size()) return false;
    c = static_cast<char>(head[at++]);
    return true;
  };
  // A sliding window of the last three bytes, so the marker is also found after a repeated byte,
  // as in 0D 0D 0A 1A.
  char window[3] = {0, 0, 0};
  for (;;) {
    char c;
    if (!next(c)) return {};
    window[0] = window[1];
    window[1] = window[2];
    window[2] = c;
    if (window[0] == '\x0d' && window[1] == '\x0a' && window[2] == '\x1a') break;
  }
  std::string name;
  for (;;) {
    char c;
    if (!next(c)) return {};
    if (c == '\0') break;
    if (name.size() > 126) return {};  // too long to be a name
    name += c;
  }
  // The check in the loop runs before the append, so a name can reach 127 bytes there and then
  // meet its zero byte. This second check rejects that case and makes 126 the longest name
  // accepted.
  if (name.size() > 126) return {};
  if (!name.empty() && name[0] == '\\') name.erase(0, 1);
  // A header with an empty name, or with a lone backslash, selects the default bank; this keeps it
  // distinct from the empty result for an unusable header.
  if (name.empty()) name = "bos.pdx";
  return name;
}

std::string WithPdxExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of("/\\");
  // A dot counts as the start of an extension only behind the last folder separator: "a.b/c"
  // becomes "a.b/c.pdx", while "a/c.x" becomes "a/c.pdx".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return name.substr(0, dot) + ".pdx";
  return name + ".pdx";
}

std::vector<std::string> MdxPdxFileNames(const std::string& mdxPath) {
  std::string base = MdxPdxName(mdxPath);
  const auto dot = base.find_last_of('.');
  const auto slash = base.find_last_of("/\\");
  // Only text behind the last separator is erased, so the position in slash stays valid for the
  // cut below.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.erase(dot);
  if (base.empty()) return {};
  // The 8-character form cuts the file name, not the folders before it.
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string namePart = base.substr(nameStart);
  // The cut counts bytes. "sub/longbankname" gives "sub/longbank", and both names are returned,
  // the full one first; a name of up to 8 bytes gives a single entry.
  const std::string base8 = base.substr(0, nameStart) + namePart.substr(0, 8);
  if (base8 == base) return {base + ".pdx"};
  return {base + ".pdx", base8 + ".pdx"};
}

std::string FindMdxPdxFile(IDriverContext& context, const std::string& mdxPath) {
  const std::vector<std::string> names = MdxPdxFileNames(mdxPath);
  if (names.empty()) return {};
  const std::string& full = names.front();
  // With a single entry, back() is the same string as front(), and the later candidates just
  // repeat the earlier lookups.
  const std::string& cut = names.back();
  const size_t slash = full.find_last_of("/\\");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The 4 removed here is the length of ".pdx", which MdxPdxFileNames appends to its results, so
  // the subtraction cannot wrap.
  const std::string namePart = full.substr(nameStart, full.size() - 4 - nameStart);
  const auto songSlash = mdxPath.find_last_of('/');
  const std::string folder =
      songSlash == std::string::npos ? std::string(".") : mdxPath.substr(0, songSlash);
  const std::string pdxFolder = context.Settings().Kagura.PDXFilePath;
  // The name comes from the song: it is looked up only inside these folders.
  std::vector<std::pair<std::string, std::string>> candidates;
  const TgFileInfo* info = context.FileInfo();
  if (info != nullptr && info->IsOnline()) {
    const auto& onlineFolder = FileInfoServices().OnlinePdxFolder;
    const std::string online = onlineFolder ? onlineFolder() : std::string();
    if (!online.empty()) {
      candidates.emplace_back(online, full);
      candidates.emplace_back(online, cut);
    }
  }
  // The order decides which bank wins. The full name is tried in the song's folder and the
  // settings folder before the cut name is tried in either, so an exact match in the settings
  // folder beats a shortened one beside the song.
  candidates.emplace_back(folder, full);
  if (!pdxFolder.empty()) candidates.emplace_back(pdxFolder, full);
  candidates.emplace_back(folder, cut);
  if (!pdxFolder.empty()) candidates.emplace_back(pdxFolder, cut);
  for (const auto& [where, name] : candidates) {
    std::string found = samplefile::FindInFolder(where, name);
    if (!found.empty()) return found;
  }
  if (namePart != "bos") {
    // The bank name comes from the song's header: code-page-932 text.
    if (IUiHost* host = context.UiHost())
      host->ShowInformation("NotFound " + Cp932ToUtf8(namePart) + ".pdx");
  }
  return {};
}

TChannelName MdxChannelName(int track) {
  if (track >= 0 && track <= 7) return {"OPM", track + 1};
  if (track >= 8 && track <= 15) return {"ADPCM", track - 8 + 1};
  return {"nil", track + 1};
}

void MdxReport(TDriverReport& r, DriverMode /*mode*/, const char* driverLine, const TPdxState* pdx,
               const TgFileInfo* info) {
  // Without file info the path is empty, no header can be read, and the report says "no use." for
  // the bank.
  const std::string path = info != nullptr ? info->RealPath() : std::string();
  r.Line();
  r.Line(driverLine);
  r.Line();
  ReportFileLines(r, info);
  const std::string pdxName = MdxPdxName(path);
  int64_t pdxSize = 0;
  if (!pdxName.empty()) {
    const std::string named = WithPdxExtension(pdxName);
    const bool loaded = pdx != nullptr && pdx->loaded;
    if (pdx != nullptr) pdxSize = pdx->fileSize;
    // The name printed comes from the song's header with its extension replaced, not from the file
    // that was found; only the loaded state and the size come from the adapter.
    r.Line("PDXFilename=" + named + " " + (loaded ? "loaded." : "not found.") + " (" + named + ")");
  } else {
    r.Line("PDXFilename=no use.");
  }
  r.Line(ReportSizeLine("PDXFile", pdxSize));
  r.Line();
  r.Line("Title...");
  r.Line(info != nullptr ? info->Title() : std::string());
}

std::vector<TSongBank> MdxPlayingBanks(const TgFileInfo* info, const TPdxState& pdx) {
  if (info == nullptr || !info->Loaded()) return {};
  const std::string name = MdxPdxName(info->RealPath());
  if (name.empty()) return {};
  return {TSongBank{"PDX", WithPdxExtension(name), pdx.loaded}};
}

}  // namespace hibiki
