// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Archives (ZIP, 7z, RAR and RSN, LZH/LHA) read through libarchive, so that the
// file list can show one as a folder. A song inside an archive has the path of
// the archive followed by its member's name: "/music/set.zip/disk1/song.mdx".
//
// Member names are outside input. They are made into plain relative names
// ("a/b.mdx": "\" and "/" separate folders, a code-page-932 name becomes UTF-8)
// and a name that is absolute, has a drive, climbs with "..", or holds a
// control character is left out with a message. Members are read into memory
// only, never more than kMaxArchiveMemberBytes of one, whatever size the member
// claims; nothing here writes a file.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace hibiki {

// The most a member may unpack to: what the song readers take of a file.
inline constexpr uint64_t kMaxArchiveMemberBytes = 16u << 20;
// The most members an archive is listed with.
inline constexpr size_t kMaxArchiveMembers = 65536;

// Whether the name is that of an archive the file list opens (.zip, .7z, .rar,
// .rsn, .lzh, .lha; any case).
bool IsArchiveFile(const std::string& name);

// A native path split at the archive it runs through.
struct TArchivePath {
  std::string Archive;  // the archive file, e.g. "/music/set.zip"
  std::string Inner;    // the rest: "" (the archive itself), "disk1/" (a folder), "disk1/a.mdx"
};
// The first part of path (a native absolute path) that is an existing regular
// file with an archive name, and what follows it; none when the path does not
// run through an archive.
std::optional<TArchivePath> SplitArchivePath(const std::string& path);
// Whether the path is a member file inside an archive ("/a/set.zip/x.mdx").
bool IsArchiveMemberPath(const std::string& path);
// Whether the path is an archive or a folder path inside one ("/a/set.zip/",
// "/a/set.zip/disk1/"): something the file list opens as a folder. Whether the
// folder exists inside the archive is not asked.
bool IsArchiveFolderPath(const std::string& path);

// Where an archive is read from: a file, or bytes in memory (Path empty).
struct TArchiveSource {
  std::string Path;
  std::span<const uint8_t> Memory;
};

struct TArchiveMember {
  std::string Name;   // plain relative name (UTF-8); a folder's ends with "/"
  uint64_t Size = 0;  // as the archive claims it; 0 when it does not say
  bool operator==(const TArchiveMember&) const = default;
};

struct TArchiveListing {
  std::vector<TArchiveMember> Members;
  // One message per member left out (unsafe name, encrypted, over the size limit).
  std::vector<std::string> Refused;
};

// The member name as the archive stores it, made plain; none (with why) when it
// is not safe to use.
std::optional<std::string> PlainMemberName(const std::string& stored, std::string& why);

// Lists the members. False (with error) when the archive cannot be read at all;
// an archive damaged after some members lists those and reports the damage in
// Refused.
bool ListArchive(const TArchiveSource& source, TArchiveListing& listing, std::string& error);

// Reads one member (by its plain name) into data. False (with error, data
// empty) when it is missing, encrypted, damaged, or claims or unpacks to more
// than kMaxArchiveMemberBytes.
bool ReadArchiveMember(const TArchiveSource& source, const std::string& name,
                       std::vector<uint8_t>& data, std::string& error);

// Reads the named members in one pass over the archive (a solid archive is
// unpacked once for all of them), into members by name, until all are read or
// the next would take their total over budget bytes. Members that cannot be
// read are left out (ReadArchiveMember tells why). False when the archive cannot
// be read (with error) or the budget stopped the pass before its end (error
// empty): the members not read yet may still follow.
bool ReadArchiveMembers(const TArchiveSource& source, const std::set<std::string>& names,
                        size_t budget, std::map<std::string, std::vector<uint8_t>>& members,
                        std::string& error);

// Whether folder ("" for the archive's top, else "a/b/") is in the archive: a
// member names it or lies below it.
bool ArchiveHasFolder(const TArchiveListing& listing, const std::string& folder);

// The folder and file names directly inside folder ("" for the archive's top,
// else "a/b/"), each once; folders without their trailing "/". Folders named
// only in the path of a member count as well.
void ArchiveFolderEntries(const TArchiveListing& listing, const std::string& folder,
                          std::vector<std::string>& folders, std::vector<std::string>& files);

}  // namespace hibiki
