// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Playlist.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unistd.h>

#include "drivers/gFileInfo.h"
#include "files/Archive.h"
#include "util/Cp932Text.h"

namespace hibiki {
namespace fs = std::filesystem;
namespace {

// Far beyond any list of songs; a larger file is no playlist.
constexpr std::uintmax_t kMaxPlaylistBytes = 16u << 20;

std::string LowerExtension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  // tolower takes values of unsigned char, so the cast keeps bytes of 0x80 and above from being
  // passed as negative numbers.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must be hexadecimal, otherwise the '%' is kept as text. "%41" gives 4 * 16 + 1 =
    // 65, the letter 'A'.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The entry as a local path, "" when it names something else (a URL).
std::string LocalEntry(std::string entry) {
  if (entry.rfind("file://", 0) == 0) {
    entry = PercentDecoded(entry.substr(7));
    // Nine characters are erased and the slash stays: "localhost/m/x.mdx" becomes "/m/x.mdx". With
    // another host the rest does not start with '/', and the entry counts as not local.
    if (entry.rfind("localhost/", 0) == 0) entry.erase(0, 9);
    return entry.empty() || entry[0] != '/' ? std::string() : entry;
  }
  if (entry.find("://") != std::string::npos) return {};
  for (char& c : entry)
    if (c == '\\') c = '/';  // lists written on Windows
  return entry;
}

std::string Trimmed(const std::string& line) {
  size_t begin = 0, end = line.size();
  while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
  // The '\r' is stripped at the end because getline splits at '\n' and leaves it on lines that end
  // in CR LF.
  while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r'))
    --end;
  return line.substr(begin, end - begin);
}

// The title of an "#EXTINF:seconds,title" line.
std::string ExtinfTitle(const std::string& line) {
  const auto comma = line.find(',');
  // The first comma ends the seconds, so later commas stay in the title: "#EXTINF:12,A, B" gives
  // "A, B".
  return comma == std::string::npos ? std::string() : Trimmed(line.substr(comma + 1));
}

// A title or path on one line of its own.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
  return out;
}

}  // namespace

bool IsPlaylistFile(const std::string& path) {
  const std::string ext = LowerExtension(path);
  return ext == ".m3u" || ext == ".m3u8";
}

bool IsPlaylistFolderPath(const std::string& path) {
  // The closing '/' is required and then removed, since the test for a regular file needs the
  // plain file name. The path "/" alone is refused by its length.
  if (path.size() < 2 || path[0] != '/' || path.back() != '/') return false;
  const std::string file = path.substr(0, path.size() - 1);
  std::error_code ec;
  return IsPlaylistFile(file) && fs::is_regular_file(file, ec);
}

bool ReadPlaylist(const std::string& path, TPlaylist& playlist, std::string& error) {
  // The result is cleared first, so a failed read leaves an empty list and not the entries of an
  // earlier call.
  playlist = {};
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "no such playlist: " + path;
    return false;
  }
  // The size is checked before the text is loaded, so at most 16 MiB is expected in memory.
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxPlaylistBytes) {
    error = "too large to be a playlist: " + path;
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has its fail bit set and gives an empty text, and this test
  // tells it from a playlist that is really empty.
  if (!in.good() && !in.eof()) {
    error = "cannot read the playlist: " + path;
    return false;
  }
  // The UTF-8 byte order mark would hide the '#' of the first line from the comment test below, so
  // it goes first.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  if (LowerExtension(path) == ".m3u" && !IsValidUtf8(text)) text = Cp932ToUtf8(text);

  const fs::path folder = fs::absolute(fs::path(path), ec).parent_path();
  // Songs inside archives are looked up in the archive's listing, read once per archive.
  std::map<std::string, std::set<std::string>> archives;
  auto inArchive = [&archives](const std::string& song) {
    const std::optional<TArchivePath> split = SplitArchivePath(song);
    if (!split || split->Inner.empty()) return false;
    auto it = archives.find(split->Archive);
    if (it == archives.end()) {
      // The archive gets its empty set before the listing is tried. If the listing fails the set
      // stays empty, so its songs count as missing and the archive is not opened again for the
      // next entry.
      it = archives.emplace(split->Archive, std::set<std::string>{}).first;
      TArchiveListing listing;
      std::string error;
      if (ListArchive({split->Archive, {}}, listing, error))
        for (const TArchiveMember& m : listing.Members) it->second.insert(m.Name);
    }
    return it->second.count(split->Inner) > 0;
  };
  std::istringstream lines(text);
  std::string line, title;
  while (std::getline(lines, line)) {
    line = Trimmed(line);
    if (line.empty()) continue;
    if (line[0] == '#') {
      if (line.rfind("#EXTINF:", 0) == 0) title = ExtinfTitle(line);
      continue;  // #EXTM3U and every other comment
    }
    const std::string entry = LocalEntry(line);
    const std::string shown = OneLine(line);
    // A title belongs to the next entry line, even if that entry is skipped. After "#EXTINF:5,A",
    // a URL and then a plain song line, the song has no title and does not inherit "A". The clear
    // is needed because a moved-from string has no defined content.
    std::string pending = std::move(title);
    title.clear();
    if (entry.empty()) {
      playlist.Skipped.push_back("not a local file: " + shown);
      continue;
    }
    // An absolute entry replaces the folder in this join, a relative one is appended. "../x.mdx"
    // in a list under "/m/l" becomes "/m/x.mdx".
    const fs::path resolved = (folder / fs::path(entry)).lexically_normal();
    // Archives are consulted only when no regular file has that path, which spares the listing for
    // ordinary songs.
    if (!fs::is_regular_file(resolved, ec) && !inArchive(resolved.string())) {
      playlist.Skipped.push_back("missing: " + shown);
      continue;
    }
    if (TgFileInfo::ClassifyExtension(resolved.string()) < 0) {
      playlist.Skipped.push_back("not a song: " + shown);
      continue;
    }
    playlist.Entries.push_back({resolved.string(), std::move(pending)});
  }
  // Skipped entries are no failure: a list with nothing playable still returns true, with its
  // reasons in Skipped.
  return true;
}

std::vector<TPlaylistEntry> LocalPlaylistEntries(
    const std::vector<std::pair<std::string, std::string>>& songs) {
  std::vector<TPlaylistEntry> entries;
  for (const auto& [path, title] : songs)
    if (!path.empty() && path[0] == '/') entries.push_back({path, Cp932ToUtf8(title)});
  return entries;
}

std::string PlaylistText(const std::vector<TPlaylistEntry>& entries, const std::string& folder) {
  const fs::path base = fs::path(folder).lexically_normal();
  std::string text = "#EXTM3U\n";
  for (const TPlaylistEntry& entry : entries) {
    // The length is not known here, and -1 is the usual M3U value for that. OneLine keeps a line
    // break in a title from starting a line that would be read as an entry.
    if (!entry.Title.empty()) text += "#EXTINF:-1," + OneLine(entry.Title) + "\n";
    const fs::path song = fs::path(entry.Path).lexically_normal();
    const fs::path relative = song.lexically_relative(base);
    // With base "/m", "/m/a/b.mdx" is written as "a/b.mdx". "/n/x.mdx" gives "../n/x.mdx", whose
    // first part is "..", so it is written in full. An empty result means no relative path exists.
    const bool inside = !relative.empty() && *relative.begin() != "..";
    std::string written = inside ? relative.string() : song.string();
    // A name that starts like a comment is written with its folder.
    if (!written.empty() && written[0] == '#') written = "./" + written;
    text += OneLine(written) + "\n";
  }
  return text;
}

bool SavePlaylist(const std::string& path, const std::vector<TPlaylistEntry>& entries,
                  std::string& error) {
  std::error_code ec;
  const fs::path target = fs::absolute(fs::path(path), ec);
  const std::string text = PlaylistText(entries, target.parent_path().string());
  // The temporary file lies in the target's folder, so the rename stays within one file system,
  // and the process id keeps two running programs from writing to the same one.
  const fs::path temporary = target.string() + ".saving-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered output may fail only when it is flushed, so the state is tested after this. On
    // failure an existing playlist is still untouched.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temporary, ec);
      error = "cannot write the playlist: " + path;
      return false;
    }
  }
  // The block above has closed the stream, so the complete file is renamed over the target.
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    error = "cannot write the playlist: " + path;
    return false;
  }
  return true;
}

}  // namespace hibiki
