// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// M3U and M3U8 playlists: reading one into the songs it names, in order, and
// writing a list of songs as M3U8. A playlist's entries only ever name files to
// open; nothing is written where an entry points.

#include <string>
#include <utility>
#include <vector>

namespace hibiki {

struct TPlaylistEntry {
  std::string Path;   // the song file (file-system bytes), absolute
  std::string Title;  // the #EXTINF title (UTF-8), "" when none

  bool operator==(const TPlaylistEntry&) const = default;
};

struct TPlaylist {
  std::vector<TPlaylistEntry> Entries;
  // One message per entry left out (missing, not a song, not a local file).
  std::vector<std::string> Skipped;
};

// Whether the name is that of a playlist (.m3u or .m3u8, any case).
bool IsPlaylistFile(const std::string& path);
// Whether a folder path ("/music/best.m3u8/") names an existing playlist file:
// the file list shows a playlist as a folder of its songs.
bool IsPlaylistFolderPath(const std::string& path);

// Reads a playlist: .m3u8 as UTF-8, .m3u as UTF-8 when it is valid UTF-8 and
// otherwise as code page 932 (the lists of Windows players of these songs).
// Relative entries are resolved against the playlist's folder. False (with
// error) when the file cannot be read or is too large to be a playlist.
bool ReadPlaylist(const std::string& path, TPlaylist& playlist, std::string& error);

// The playlist entries of songs given as (path, display title in code page 932),
// in order: songs that are no local files (the online drive's) are left out.
std::vector<TPlaylistEntry> LocalPlaylistEntries(
    const std::vector<std::pair<std::string, std::string>>& songs);

// The text of an M3U8 playlist of the entries; paths inside folder are written
// relative to it.
std::string PlaylistText(const std::vector<TPlaylistEntry>& entries, const std::string& folder);

// Writes the entries as an M3U8 playlist: the file is written beside its target
// and put in place only when complete. False (with error) on failure.
bool SavePlaylist(const std::string& path, const std::vector<TPlaylistEntry>& entries,
                  std::string& error);

}  // namespace hibiki
